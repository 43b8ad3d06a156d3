/*
 * Builds the one object that holds the world's shared sounds and the mixer they play through.
 * Build makes the mixer and its groups first, because the sources need a group to play into, then
 * the looping sources as children of the bank, and last the AudioManager that is given the clips
 * and pointers to those sources. The caller gets the manager together with the mixer.
 */
#include "content/sound/SoundBank.h"

#include <string>

#include "content/sound/SoundLibrary.h"
#include "director/AudioManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace SoundBank {
namespace {

using SoundLibrary::Get;
using SoundLibrary::Group;

// A looping 2D source under the bank, silent until someone starts it or turns it up.
AudioSource* LoopSource(Transform* parent, const char* name, const char* clip,
                        std::shared_ptr<AudioMixerGroup> group, bool playing, float volume) {
    // The source hangs under the bank's transform, so it lives and dies with the bank. A source
    // made with playing set starts on awake, while the others keep their volume ready and stay
    // silent until played.
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.clip = Get(clip);
        s.loop = true;
        s.playOnAwake = playing;
        s.volume = volume;
        s.spatialBlend = 0.f;
        s.outputAudioMixerGroup = group;
    });
}

// Single sounds come from Get and sets of variants from Group, both looked up by name. A name
// changed in the library has to be changed here as well.
void FillClips(AudioManager& b) {
    b.grenadeSound = Get("explosion");
    b.slap = Get("slap");
    b.punch = Get("punch");
    b.woosh = Get("woosh");
    b.DigiButton = Get("digi_button");
    b.shoot = Get("gun_pistol");
    b.wasted = Get("wasted");
    b.happySong = Get("happy_song");
    b.beatBox = Get("beat_box");
    b.shockSound = Get("shock");
    b.runMusic = Get("music_run");
    b.cash = Get("cash");
    b.orderSound = Get("order_bell");
    b.shutter = Get("shutter");
    b.tick = Get("tick");
    b.rocketLaunch = Get("rocket_launch");
    b.throwSound = Get("throw");
    b.blip = Get("blip");
    b.Dun = Get("dun");
    b.cycleJump = Get("cycle_jump");
    b.door = Get("door");
    b.golfHit = Get("golf_hit");
    b.jumpScare = Get("jump_scare");
    b.thunder = Get("thunder");
    b.plane = Get("plane");
    b.wind = Get("wind");
    b.wooshLong = Get("woosh_long");
    b.missionComplete = Get("mission_complete");
    b.pizza = Get("pizza");
    b.thisCarCan = Get("salesman");
    b.crickets = Get("crickets");
    b.machineGunStart = Get("machine_gun_start");
    b.machineGunEnd = Get("machine_gun_end");
    b.zombieModeStart = Get("zombie_mode");
    b.jingle = Get("jingle");
    b.RocketLockBlip = Get("lock_blip");
    b.heliBullet = Get("gun_heli");
    b.missileLaunch = Get("missile_launch");
    b.zap = Get("zap");

    b.manScream = Group("scream");
    b.fearSounds = Group("fear");
    b.carManHits = Group("thud");
    b.collisionHits = Group("crash");
    b.spookySounds = Group("spooky");
    b.horns = Group("horn");
    b.carMemes = Group("car_meme");
    b.taxiGreetings = Group("taxi_hello");
    b.taxiByes = Group("taxi_bye");
    b.happyCheers = Group("cheer");
    b.gestureSounds = Group("gesture");
    b.popoStopScreams = Group("cop_shout");
    b.zombieScream = Group("zombie");
}

}  // namespace

Built Build() {
    Built out;
    // Its own mixer: the master's "Vol" mutes the world during a hero switch while the
    // flight's wind and whooshes play here.
    out.mixer = AudioMixer::Create("Effects");
    auto sfx = out.mixer->AddGroup("SFX");
    auto ambience = out.mixer->AddGroup("Ambience");
    auto music = out.mixer->AddGroup("Music");
    // Both parameters act on the master rather than on one group, so a single value reaches
    // effects, ambience and music together.
    out.mixer->ExposeParameter("MyPitch", out.mixer->master(), AudioMixerProperty::Pitch);
    out.mixer->ExposeParameter("FxVol", out.mixer->master(), AudioMixerProperty::Volume);

    GameObject* go = GameObject::Create("AudioManager");
    // This source sits on the same object as the manager and is added before it, so it already
    // exists when the manager is created. It has no clip of its own and does not start by itself.
    go->AddComponent<AudioSource>([&](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 0.f;
        s.outputAudioMixerGroup = sfx;
    });
    Transform* root = go->transform();
    // The ambience loops run from the start and the bank only turns them up and down.
    AudioSource* day = LoopSource(root, "Day Ambience", "ambience_day", ambience, true, 0.f);
    // Both ambience loops start at volume zero, so day can be faded into night without starting a
    // clip and without either loop losing its place.
    AudioSource* night = LoopSource(root, "Night Ambience", "ambience_night", ambience, true, 0.f);
    // Unlike the ambience, the music waits to be started, and then plays at the volume set here.
    AudioSource* drift = LoopSource(root, "Drift Music", "music_drift", music, false, 0.6f);
    AudioSource* taxi = LoopSource(root, "Crazy Taxi Music", "music_taxi", music, false, 0.6f);
    AudioSource* dance = LoopSource(root, "Dance Music", "music_dance", music, false, 0.7f);
    AudioSource* gang = LoopSource(root, "Gang Music", "music_gang", music, false, 0.6f);
    // The manager comes last because its setup stores pointers to the six loops, which must exist
    // by then. They are children of the same object, so they are not owned through these pointers.
    out.bank = go->AddComponent<AudioManager>([&](AudioManager& b) {
        FillClips(b);
        b.dayAmb = day;
        b.nightAmb = night;
        b.driftMusic = drift;
        b.crazyTaxiMusic = taxi;
        b.danceMusic = dance;
        b.gangMusic = gang;
    });
    // The bank is a plain pointer to a component its game object owns, while the mixer is shared
    // and stays alive for as long as someone holds it.
    return out;
}

}  // namespace SoundBank
