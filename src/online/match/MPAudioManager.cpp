/*
 * Plays the match's one-shot sounds through a single AudioSource, which Awake takes from the
 * bank's own object unless one is already assigned. The sound-specific methods are declared by
 * name and hand their clip to PlayGlobalAudio, which stays silent when the source or the clip is
 * absent.
 */
#include "online/match/MPAudioManager.h"

#include "director/ProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

void MPAudioManager::Declare(Declarations<MPAudioManager>& d) {
    d.Method("PlayGrenadeSound", &MPAudioManager::PlayGrenadeSound);
    d.Method("PlayFleshHit", &MPAudioManager::PlayFleshHit);
    d.Method("PlayBlip", &MPAudioManager::PlayBlip);
    d.Method("PlayRandomHappyCheer", &MPAudioManager::PlayRandomHappyCheer);
}

void MPAudioManager::Awake() {
    if (!aud) aud = gameObject()->GetComponent<AudioSource>();
}

void MPAudioManager::PlayGlobalAudio(const Clip& clip) {
    if (AudioSource* s = aud.get(); s && clip) s->PlayOneShot(clip);
}

void MPAudioManager::PlayGrenadeSound() { PlayGlobalAudio(grenadeSound); }
void MPAudioManager::PlayFleshHit() { PlayGlobalAudio(fleshHit); }
void MPAudioManager::PlayBlip() { PlayGlobalAudio(RocketLockBlip); }
void MPAudioManager::PlayRandomHappyCheer() { PlayGlobalAudio(Pick(happyCheers)); }

MPAudioManager::Clip MPAudioManager::Pick(std::span<const Clip> clips) {
    // An empty list gives null, which PlayGlobalAudio skips. Range must leave out its upper bound:
    // with three clips the index has to be 0, 1 or 2.
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

MPAudioManager::Clip MPAudioManager::GetRandomScream() const {
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->event_april_fools) return oof;
    return Pick(manScream);
}
