#pragma once

// The world's sound bank: every shared clip and clip group, one-shots played on the bank's
// own source for any component, random pickers, the day and night ambience volumes and the
// music sources that other components start and stop. One per world scene (Instance).

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class AudioClip;
class AudioSource;

class AudioManager final : public Singleton<AudioManager> {
public:
    using Clip = std::shared_ptr<AudioClip>;
    using ClipList = std::vector<Clip>;

    // Ambience volumes the loops settle at, and how fast they get there (volume per second).
    static constexpr float kDayAmbVolume = 0.03f;
    static constexpr float kNightAmbVolume = 0.1f;
    static constexpr float kAmbFadeRate = 1.f;
    static constexpr float kSwitchFadeRate = 3.f;

    Clip grenadeSound, slap, punch, woosh, DigiButton, shoot, wasted, happySong, beatBox,
        shockSound, runMusic, cash, orderSound, shutter, tick, rocketLaunch, throwSound, blip, Dun,
        cycleJump, door, golfHit, jumpScare, thunder, plane, wind, wooshLong, missionComplete, pizza,
        thisCarCan, crickets, machineGunStart, machineGunEnd, zombieModeStart, jingle,
        RocketLockBlip, heliBullet, missileLaunch, zap;

    ClipList manScream, fearSounds, carManHits, collisionHits, spookySounds, horns, carMemes,
        taxiGreetings, taxiByes, happyCheers, gestureSounds, popoStopScreams, zombieScream;

    Ref<AudioSource> aud;  // the bank's own source, found at creation
    Ref<AudioSource> dayAmb, nightAmb, driftMusic, crazyTaxiMusic, danceMusic, gangMusic;

    // Plays `clip` once on the bank's source; overlapping one-shots mix freely.
    void PlayGlobalAudio(const Clip& clip);
    void PlayBlip();
    void PlayGrenadeSound();
    void PlayZap();
    void PlayRandomSpooky();
    void PlayRandomCarAHit();
    void PlayRandomTaxiGreeting();
    void PlayRandomTaxiGoodByes();
    void PlayRandomHappyCheer();
    void PlayCarMeme();
    void PlayCarSalesman();  // the salesman's line, then a car meme 2.8 s later

    // Pickers: a uniformly chosen clip; null for an empty list.
    Clip GetRandomScream() const;
    Clip GetZombieScream() const;
    static Clip GetRandomFromArray(std::span<const Clip> clips);
    // Never the last clip of a longer list (the only one of a one-clip list).
    Clip GetRandomThud() const;
    Clip GetRandomCollision() const;

    static void Declare(Declarations<AudioManager>& d);

protected:
    void Awake() override;
    void Update() override;
};
