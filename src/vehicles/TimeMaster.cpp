#include "vehicles/TimeMaster.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void TimeMaster::Awake() {
    initialFixedTime = Time::fixedDeltaTime();
    if (!destroyOnLoad) Object::DontDestroyOnLoad(gameObject());
}

void TimeMaster::FixedUpdate() { ScaleStep(); }

void TimeMaster::ScaleStep() {
    // A paused game (time scale 0) keeps the last real step: scaled time stands still anyway,
    // and a zero step would only upset the physics.
    const float step = Time::timeScale() * initialFixedTime;
    if (step > 0.f) Time::SetFixedDeltaTime(step);
    Factors& f = factors_.get();
    f.fixedTimeFactor = 0.01f / initialFixedTime;
    f.inverseFixedTimeFactor = 1.f / f.fixedTimeFactor;
}

void TimeMaster::Update() {
    if (masterMixer) masterMixer->SetFloat("MasterPitch", Time::timeScale());
}
