/*
 * Connects sources and listeners to a back end that is chosen when first needed. A source calls
 * Track once it has a voice; from then on PostLateUpdate measures its motion, prunes its finished
 * one-shots and sends fresh parameters to its voices, until nothing of it sounds or is paused and
 * it leaves the list. Gain, pitch and direction come from ParamsFor, which reads the source, its
 * mixer group and the active listener, so listener velocities are measured before the sources are
 * refreshed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

// CI machines and Xvfb have no sound device; say so once per run, not once per context.
std::atomic<bool> gToldNoDevice{false};

// Logarithmic fading is inverse distance: with minDistance 1 and maxDistance 500, a sound 4 m away
// has gain 0.25 and one beyond 500 m stays at 0.002. Linear fading from 1 to 11 m gives 0.5 at 6
// m. The lower bounds keep the divisor above zero and the range from running backwards.
float Attenuation(const AudioSource& s, float distance) {
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (distance <= minD) return 1.f;
    if (s.rolloffMode == AudioRolloffMode::Linear) {
        return 1.f - Mathf::InverseLerp(minD, maxD, distance);
    }
    return minD / std::min(distance, maxD);
}

// Pitch factor of a sound `toSource` away from a listener, both moving (m/s); `level`
// scales the effect. Speeds toward or away are capped just under the speed of sound.
float DopplerPitch(Vector3 toSource, Vector3 listenerVelocity, Vector3 sourceVelocity,
                   float level) {
    const float distance = toSource.magnitude();
    if (level <= 0.f || distance < 1e-4f) return 1.f;
    const Vector3 toListener = -toSource / distance;
    // With this cap, level times speed is at most 99% of the speed of sound, so neither term of
    // the fraction below can reach zero or turn negative.
    const float cap = AudioSystem::kSpeedOfSound / level * 0.99f;
    const float vl = std::min(Vector3::Dot(toListener, listenerVelocity), cap);
    const float vs = std::min(Vector3::Dot(toListener, sourceVelocity), cap);
    // Both speeds are measured along the line from source to listener. At level 1 with a still
    // listener, a source approaching at 34.33 m/s gives 343.3 / 308.97, about 1.11; one leaving at
    // that speed gives about 0.91.
    return (AudioSystem::kSpeedOfSound - level * vl) / (AudioSystem::kSpeedOfSound - level * vs);
}

}  // namespace

AudioSystem::AudioSystem() : EngineSystem(kOrder) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Engine::Get().Service<AudioSystem>(); }

// The first call decides and the result is kept, so later calls return the same back end until
// Replace swaps it.
AudioBackend& AudioSystem::backend() {
    if (backend_) return *backend_;
    if (!Application::isHeadless()) {
        if (auto al = OpenALAudioBackend::OpenDefault()) {
            backend_ = std::move(al);
            return *backend_;
        }
        if (!gToldNoDevice.exchange(true)) {
            Debug::LogWarning("no sound device could be opened; the game runs silent");
        }
    }
    backend_ = std::make_unique<SilentAudioBackend>();
    return *backend_;
}

std::string_view AudioSystem::backendName() { return backend().name(); }

void AudioSystem::Replace(std::unique_ptr<AudioBackend> backend) {
    // Voice numbers belong to the back end that issued them, so the tracked sources forget theirs
    // before it is destroyed, without handing them back one by one.
    for (auto& ref : sources_) {
        if (AudioSource* s = ref.get()) s->voices().Clear();
    }
    sources_.clear();
    backend_ = std::move(backend);
}

void AudioSystem::UseSilent() {
    // This raw pointer refers to the object that Replace is about to destroy, so it is cleared
    // first.
    loopback_ = nullptr;
    Replace(std::make_unique<SilentAudioBackend>());
}

bool AudioSystem::UseLoopback(int frequency, int channels) {
    // The device is opened before anything is replaced, so a failure leaves the current back end
    // running.
    auto al = OpenALAudioBackend::OpenLoopback(frequency, channels);
    if (!al) return false;
    // Taken before the move; moving the unique_ptr leaves the object where it is, so the pointer
    // stays good.
    loopback_ = al.get();
    Replace(std::move(al));
    return true;
}

bool AudioSystem::RenderLoopback(std::span<float> out) {
    return loopback_ && loopback_->Render(out);
}

void AudioSystem::Track(AudioSource& source) {
    // The flag keeps a source from being listed twice, however many sounds it starts.
    if (source.voices().registered) return;
    source.voices().registered = true;
    sources_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first avoids duplicates and puts a listener that is added again at the end, as the
    // latest. It also clears out dead entries, so the count in the warning covers live listeners.
    RemoveListener(listener);
    listeners_.emplace_back(&listener);
    if (listeners_.size() > 1 && !warnedManyListeners_) {
        warnedManyListeners_ = true;
        Debug::LogWarningF(listeners_.size(), " audio listeners are enabled; only the one on \"",
                           listener.name(), "\" (the latest) is heard");
    }
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& r) {
        return !r || r.get() == &listener;
    });
}

AudioListener* AudioSystem::activeListener() const {
    // Searched from the back, so when the latest listener goes away the one added before it is
    // heard again.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (AudioListener* l = it->get()) return l;
    }
    return nullptr;
}

void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::isfinite(v) ? Mathf::Clamp01(v) : 1.f;
}

VoiceParams AudioSystem::ParamsFor(AudioSource& s) const {
    VoiceParams p;
    const AudioListener* listener = activeListener();
    // With no listener the gain is 0, but the voices go on running and are heard once a listener
    // appears.
    float gain = s.mute || !listener ? 0.f : Mathf::Clamp01(s.volume) * listenerVolume_;
    float pitch = std::max(s.pitch, 0.f);
    if (s.outputAudioMixerGroup) {
        gain *= s.outputAudioMixerGroup->EffectiveGain();
        pitch *= s.outputAudioMixerGroup->EffectivePitch();
    }
    const float blend = Mathf::Clamp01(s.spatialBlend);
    if (listener && blend > 0.f) {
        const Transform* ears = listener->transform();
        const Vector3 toSource = s.transform()->position() - ears->position();
        const float distance = toSource.magnitude();
        // The blend weakens the fading: an attenuation of 0.25 at blend 0.5 gives a factor of
        // 0.625.
        gain *= Mathf::Lerp(1.f, Attenuation(s, distance), blend);
        // A source right at the listener has no usable direction, so the default one is kept.
        if (distance > 1e-4f) {
            // The inverse rotation turns the world direction into the listener's own frame, where
            // forward is straight ahead; a partial blend then pulls the sound towards the front.
            const Vector3 local = Quaternion::Inverse(ears->rotation()) * (toSource / distance);
            p.direction = Vector3::Lerp(Vector3::forward, local, blend).normalized();
        }
        pitch *= DopplerPitch(toSource, listener->velocity(), s.voices().motion.velocity,
                              std::max(s.dopplerLevel, 0.f) * blend);
    }
    p.gain = gain;
    p.pitch = pitch;
    return p;
}

void AudioSystem::Refresh(AudioSource& s) {
    // Without a back end there are no voices to update, and none is created just for this.
    if (!backend_) return;
    const VoiceParams p = ParamsFor(s);
    AudioSource::Voices& v = s.voices();
    if (v.main) {
        backend_->Apply(v.main, p);
        backend_->SetLoop(v.main, s.loop);
    }
    for (const auto& shot : v.oneShots) {
        VoiceParams q = p;
        q.gain *= std::max(shot.volumeScale, 0.f);
        backend_->Apply(shot.voice, q);
    }
}

bool AudioSystem::Prune(AudioSource& s) {
    AudioSource::Voices& v = s.voices();
    std::erase_if(v.oneShots, [this](const AudioSource::Voices::OneShot& shot) {
        // A paused voice does not count as playing, so it is asked about separately; otherwise
        // pausing would destroy the one-shots.
        if (backend_->IsPlaying(shot.voice) || backend_->IsPaused(shot.voice)) return false;
        backend_->DestroyVoice(shot.voice);
        return true;
    });
    // A finished main voice is not destroyed, since the source reuses it at the next Play.
    const bool mainSounds = v.main && (backend_->IsPlaying(v.main) || backend_->IsPaused(v.main));
    return mainSounds || !v.oneShots.empty();
}

void AudioSystem::BeginFrame() {
    if (backend_) backend_->Advance(Time::unscaledDeltaTime());
}

void AudioSystem::FixedStep(float dt) {
    // Listeners in Fixed mode are measured over the physics step and the others over the frame in
    // PostLateUpdate, so each listener's movement is divided by the time step it belongs to.
    for (const auto& ref : listeners_) {
        AudioListener* l = ref.get();
        if (l && l->velocityUpdateMode == AudioVelocityUpdateMode::Fixed) l->MeasureVelocity(dt);
    }
}

void AudioSystem::PostLateUpdate() {
    const float dt = Time::deltaTime();
    for (const auto& ref : listeners_) {
        AudioListener* l = ref.get();
        if (l && l->velocityUpdateMode != AudioVelocityUpdateMode::Fixed) l->MeasureVelocity(dt);
    }
    // Placed after the listener loop, so listener velocities are kept up even before the first
    // sound.
    if (!backend_) return;
    std::erase_if(sources_, [&](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.get();
        if (!s) return true;  // its OnDestroy gave its voices back
        AudioSource::Voices& v = s->voices();
        // Measured before Refresh so that the Doppler shift uses this frame's velocity.
        v.motion.Measure(s->transform()->position(), dt);
        if (!Prune(*s)) {
            // Track ignores a source whose flag is set, so leaving it set would keep the source
            // off the list at its next Play, and its voices would no longer follow it.
            v.registered = false;
            v.motion.Reset();
            return true;
        }
        Refresh(*s);
        return false;
    });
}
