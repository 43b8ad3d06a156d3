/*
 * Starts, pauses and ends the voices of one source: a main voice for the clip, which outlives Stop
 * and is used again, and one voice for each one-shot. To start a sound, a source takes a voice
 * from the back end, registers with the audio system, has its parameters applied and only then
 * plays. From there the system's frame pass updates the voices and drops finished one-shots, and
 * OnDestroy gives back what is left.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
bool HasVoices(const AudioSource::Voices& v) { return v.main || !v.oneShots.empty(); }
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarningF("audio source on \"", name(), "\" is disabled and cannot play");
        return;
    }
    if (!clip) return;
    AudioSystem& system = AudioSystem::Get();
    AudioBackend& backend = system.backend();
    // Voice 0 means none. A main voice left from an earlier Play is reused, so a replay cannot
    // fail for want of a free voice.
    if (!voices_.main) voices_.main = backend.CreateVoice();
    if (!voices_.main) {
        Debug::LogWarningF("no free voice for the audio source on \"", name(), "\"");
        return;
    }
    voices_.paused = false;
    system.Track(*this);
    system.Refresh(*this);  // gain and direction are right from the first sample
    backend.Play(voices_.main, clip, loop, 0.f);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarningF("a one-shot with no clip was asked of the audio source on \"", name(),
                           "\"");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarningF("audio source on \"", name(), "\" is disabled and cannot play");
        return;
    }
    AudioSystem& system = AudioSystem::Get();
    AudioBackend& backend = system.backend();
    const int voice = backend.CreateVoice();
    if (!voice) return;  // every voice is busy: this one-shot is dropped
    // Listed before Refresh, which walks this list, so the one-shot has its own volume scale
    // before it starts.
    voices_.oneShots.push_back({voice, volumeScale});
    system.Track(*this);
    system.Refresh(*this);
    backend.Play(voice, oneShot, false, 0.f);
    // A one-shot asked for while the source is paused waits with the others until UnPause.
    if (voices_.paused) backend.SetPaused(voice, true);
}

// The delay is the clip's length times the time scale: at scale 0.5, a 2 s clip gets 1 scaled
// second, which lasts 2 real ones. The 0.01 floor keeps the delay above zero when time is stopped.
void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position,
                                  float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = clip;
        s.volume = volume;
        s.spatialBlend = 1.f;
        // Off so that OnEnable does not start the clip in addition to the explicit Play below.
        s.playOnAwake = false;
    });
    source->Play();
    // The sound runs in real time; the destroy delay counts scaled time.
    Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
}

void AudioSource::Stop() {
    // Asking for the back end would create one, so a source without voices returns before that.
    if (!HasVoices(voices_)) return;
    AudioBackend& backend = AudioSystem::Get().backend();
    if (voices_.main) backend.Stop(voices_.main);
    // One-shot voices are given up here, while the main voice is only stopped and stays with the
    // source.
    for (const auto& shot : voices_.oneShots) backend.DestroyVoice(shot.voice);
    voices_.oneShots.clear();
    voices_.paused = false;
}

void AudioSource::Pause() { SetPaused(true); }
void AudioSource::UnPause() { SetPaused(false); }

void AudioSource::SetPaused(bool paused) {
    // With no voices the flag is left alone, so pausing a silent source does not hold back a later
    // one-shot.
    if (!HasVoices(voices_)) return;
    AudioBackend& backend = AudioSystem::Get().backend();
    voices_.paused = paused;
    if (voices_.main) backend.SetPaused(voices_.main, paused);
    for (const auto& shot : voices_.oneShots) backend.SetPaused(shot.voice, paused);
}

bool AudioSource::isPlaying() const {
    if (!HasVoices(voices_)) return false;
    AudioBackend& backend = AudioSystem::Get().backend();
    if (voices_.main && backend.IsPlaying(voices_.main)) return true;
    return std::any_of(voices_.oneShots.begin(), voices_.oneShots.end(),
                       [&](const auto& shot) { return backend.IsPlaying(shot.voice); });
}

float AudioSource::time() const {
    return voices_.main ? AudioSystem::Get().backend().Time(voices_.main) : 0.f;
}

void AudioSource::SetTime(float seconds) {
    // Before the first Play there is no voice to move, so the call has no effect; Play itself
    // starts at 0.
    if (voices_.main) AudioSystem::Get().backend().SetTime(voices_.main, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoices(); }

void AudioSource::ReleaseVoices() {
    if (!HasVoices(voices_)) return;
    AudioBackend& backend = AudioSystem::Get().backend();
    if (voices_.main) backend.DestroyVoice(voices_.main);
    for (const auto& shot : voices_.oneShots) backend.DestroyVoice(shot.voice);
    voices_.Clear();
}
