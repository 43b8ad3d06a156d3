/*
 * Plays shared one-shots through one audio source and moves the volumes of two ambience loops
 * every frame. The play methods all end in PlayGlobalAudio, and the random ones first draw a clip
 * with GetRandomFromArray. Awake has to find the source before a one-shot can be heard; until then
 * requests are dropped silently.
 */
#include "director/AudioManager.h"

#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace {
constexpr float kCarMemeDelay = 2.8f;  // seconds: after the salesman's line

// Moves by at most `step` and stops at the target, so a long frame cannot overshoot. At a rate of
// 3 per second, a volume of 0.03 is gone after 0.01 s.
void FadeTo(AudioSource* s, float target, float step) {
    if (s) s->volume = Mathf::MoveTowards(s->volume, target, step);
}
}  // namespace

// Names registered here serve callers that go by string, such as CarDealer with "PlayCarSalesman";
// a renamed entry must be changed there too.
void AudioManager::Declare(Declarations<AudioManager>& d) {
    d.Method("PlayCarMeme", &AudioManager::PlayCarMeme);
    d.Method("PlayCarSalesman", &AudioManager::PlayCarSalesman);
    d.Method("PlayBlip", &AudioManager::PlayBlip);
    d.Method("PlayGrenadeSound", &AudioManager::PlayGrenadeSound);
    d.Method("PlayZap", &AudioManager::PlayZap);
}

void AudioManager::Awake() {
    aud = GetComponent<AudioSource>();
}

void AudioManager::Update() {
    // The loops play from the scene for ever; only their volumes follow the day.
    const float dt = Time::deltaTime();
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->IsSwitching) {
        FadeTo(dayAmb.get(), 0.f, kSwitchFadeRate * dt);
        FadeTo(nightAmb.get(), 0.f, kSwitchFadeRate * dt);
        // Without this return, the day or night branch below would pull one loop up again in the
        // same frame.
        return;
    }
    const FxManager* fx = FxManager::Instance();
    // A scene without an FxManager counts as day.
    const bool day = !fx || fx->IsDay;
    FadeTo(dayAmb.get(), day ? kDayAmbVolume : 0.f, kAmbFadeRate * dt);
    FadeTo(nightAmb.get(), day ? 0.f : kNightAmbVolume, kAmbFadeRate * dt);
}

void AudioManager::PlayGlobalAudio(const Clip& clip) {
    // Pickers answer null for an empty list, and that null ends here without a sound.
    if (AudioSource* s = aud.get(); s && clip) s->PlayOneShot(clip);
}

void AudioManager::PlayBlip() { PlayGlobalAudio(RocketLockBlip); }
void AudioManager::PlayGrenadeSound() { PlayGlobalAudio(grenadeSound); }
void AudioManager::PlayZap() { PlayGlobalAudio(zap); }
void AudioManager::PlayRandomSpooky() { PlayGlobalAudio(GetRandomFromArray(spookySounds)); }
void AudioManager::PlayRandomCarAHit() { PlayGlobalAudio(GetRandomFromArray(carManHits)); }
void AudioManager::PlayRandomTaxiGreeting() { PlayGlobalAudio(GetRandomFromArray(taxiGreetings)); }
void AudioManager::PlayRandomTaxiGoodByes() { PlayGlobalAudio(GetRandomFromArray(taxiByes)); }
void AudioManager::PlayRandomHappyCheer() { PlayGlobalAudio(GetRandomFromArray(happyCheers)); }
void AudioManager::PlayCarMeme() { PlayGlobalAudio(GetRandomFromArray(carMemes)); }

void AudioManager::PlayCarSalesman() {
    PlayGlobalAudio(thisCarCan);
    // The delay runs from the start of the line, not from its end.
    Invoke(&AudioManager::PlayCarMeme, kCarMemeDelay);
}

AudioManager::Clip AudioManager::GetRandomFromArray(std::span<const Clip> clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

AudioManager::Clip AudioManager::GetRandomScream() const { return GetRandomFromArray(manScream); }
AudioManager::Clip AudioManager::GetZombieScream() const { return GetRandomFromArray(zombieScream); }
AudioManager::Clip AudioManager::GetRandomCollision() const { return GetRandomFromArray(collisionHits); }

AudioManager::Clip AudioManager::GetRandomThud() const {
    if (carManHits.empty()) return nullptr;
    // The last clip of the list is kept out on purpose; a one-clip list still answers.
    const int last = static_cast<int>(carManHits.size()) - 1;
    // With four clips `last` is 3, and the draw gives 0, 1 or 2, as the upper bound is excluded.
    // PlayRandomCarAHit draws from the same list with the last clip included.
    return carManHits[static_cast<std::size_t>(last == 0 ? 0 : Random::Range(0, last))];
}
