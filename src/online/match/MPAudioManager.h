#pragma once

// The match scene's sound bank: the online mode's named clips, its music and ambience
// sources, and one shared 2D source on the bank's own object through which every one-shot
// plays. Sounds are local to the client that plays them. One per match scene (Instance).

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class AudioClip;
class AudioSource;

class MPAudioManager final : public Singleton<MPAudioManager> {
public:
    using Clip = std::shared_ptr<AudioClip>;
    using ClipList = std::vector<Clip>;

    Ref<AudioSource> aud;  // the shared one-shot source, taken from the bank's object
    Ref<AudioSource> driftMusic, danceMusic, gangMusic, dayAmb;

    Clip grenadeSound, slap, woosh, DigiButton, shoot, machineGunStart, machineGunEnd, rocketLaunch,
        RocketLockBlip, blip, Dun, crickets, runMusic, shockSound, pickup, switchGunSound, fleshHit,
        badgeSound, danceClip, join, leave, missionComplete, cash, oof;
    ClipList manScream, happyCheers;

    // Plays `clip` once on the shared source; the same clip twice overlaps.
    void PlayGlobalAudio(const Clip& clip);
    void PlayGrenadeSound();
    void PlayFleshHit();
    void PlayBlip();
    void PlayRandomHappyCheer();
    // "oof" during the April-fools event, otherwise a uniformly chosen scream.
    Clip GetRandomScream() const;

    static void Declare(Declarations<MPAudioManager>& d);

protected:
    void Awake() override;

private:
    static Clip Pick(std::span<const Clip> clips);
};
