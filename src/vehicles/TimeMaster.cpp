#include "vehicles/TimeMaster.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void TimeMaster::Awake() {
    initialFixedTime = Time::fixedDeltaTime();
    if (!destroyOnLoad) Object::DontDestroyOnLoad(gameObject());
}

void TimeMaster::FixedUpdate() {
    Time::SetFixedDeltaTime(Time::timeScale() * initialFixedTime);
    fixedTimeFactor = 0.01f / initialFixedTime;
    inverseFixedTimeFactor = 1.f / fixedTimeFactor.get();
}

void TimeMaster::Update() {
    if (masterMixer) masterMixer->SetFloat("MasterPitch", Time::timeScale());
}
