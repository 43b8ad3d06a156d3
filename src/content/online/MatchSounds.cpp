/*
 * Builds one sound bank object for the match, with an idle 2D source on the bank itself and four
 * looping sources on child objects. The sources are made first, because the bank's set-up then
 * takes pointers to them along with its clips. Clips are looked up by name in the sound library.
 */
#include "content/online/MatchSounds.h"

#include "content/sound/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/match/MPAudioManager.h"

namespace MatchSounds {
namespace {

using SoundLibrary::Get;
using SoundLibrary::Group;

// A looping 2D source under the bank, silent until someone starts it.
AudioSource* LoopSource(Transform* parent, const char* name, const char* clip, bool playing, float volume) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    // `clip`, `playing` and the rest are captured by reference, which holds as long as the set-up
    // runs inside this call.
    return go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = Get(clip);
        s.loop = true;
        s.playOnAwake = playing;
        s.volume = volume;
        s.spatialBlend = 0.f;
    });
}

// Most fields take a single clip through `Get`; the screams and cheers take a `Group`, so their
// names stand for sets of clips.
void FillClips(MPAudioManager& b) {
    b.grenadeSound = Get("explosion");
    b.slap = Get("slap");
    b.woosh = Get("woosh");
    b.DigiButton = Get("digi_button");
    b.shoot = Get("gun_pistol");
    b.machineGunStart = Get("machine_gun_start");
    b.machineGunEnd = Get("machine_gun_end");
    b.rocketLaunch = Get("rocket_launch");
    b.RocketLockBlip = Get("lock_blip");
    b.blip = Get("blip");
    b.Dun = Get("dun");
    b.crickets = Get("crickets");
    b.runMusic = Get("music_run");
    b.shockSound = Get("shock");
    b.pickup = Get("pickup");
    b.switchGunSound = Get("switch_gun");
    b.fleshHit = Get("flesh_hit");
    b.badgeSound = Get("badge");
    b.danceClip = Get("dance_tune");
    b.join = Get("join");
    b.leave = Get("leave");
    b.missionComplete = Get("mission_complete");
    b.cash = Get("cash");
    b.oof = Get("oof");
    b.manScream = Group("scream");
    b.happyCheers = Group("cheer");
}

}  // namespace

MPAudioManager* Build() {
    GameObject* go = GameObject::Create("MP Audio Manager");
    // Holds no clip of its own, unlike the loops below, and must not start by itself.
    go->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 0.f;
    });
    Transform* t = go->transform();
    AudioSource* drift = LoopSource(t, "Drift Music", "music_drift", false, 0.5f);
    AudioSource* dance = LoopSource(t, "Dance Music", "music_dance", false, 0.6f);
    AudioSource* gang = LoopSource(t, "Gang Music", "music_gang", false, 0.6f);
    // The one loop that plays from the start, kept very low at 0.05 so it stays behind the rest.
    AudioSource* day = LoopSource(t, "Day Ambience", "ambience_day", true, 0.05f);
    // The last minute's music waits switched off: the match clock switches it on.
    gang->gameObject()->SetActive(false);
    // The bank keeps its pointer to the gang music although that object is inactive, so the source
    // can be reached without searching the scene for it.
    return go->AddComponent<MPAudioManager>([&](MPAudioManager& b) {
        FillClips(b);
        b.driftMusic = drift;
        b.danceMusic = dance;
        b.gangMusic = gang;
        b.dayAmb = day;
    });
}

}  // namespace MatchSounds
