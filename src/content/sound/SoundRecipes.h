#pragma once

// The recipes behind the sound library, one function per sound, grouped by kind. Each takes
// a variant number (several takes of the same sound differ in pitch, timing and noise).

#include "content/sound/Synth.h"

namespace SoundRecipes {

using Synth::Wave;

// Weapons and blasts (SoundWeapons.cpp).
enum class GunKind { Pistol, Revolver, Smg, Rifle, Shotgun, Sniper, Minigun, HeliCannon };
Wave Gunshot(GunKind kind, int variant);
Wave Explosion(int variant);
Wave RocketLaunch();
Wave MissileLaunch();
Wave MachineGunStart();
Wave MachineGunEnd();
Wave Thunder();

// Bodies, props and surfaces (SoundImpacts.cpp).
enum class Surface { Concrete, Grass, Wood, Metal, Gravel };
Wave Footstep(Surface surface, int variant);
Wave Slap();
Wave Punch();
Wave BodyThud(int variant);
Wave CarCrash(int variant);
Wave GolfHit();
Wave Door();
Wave GlassShatter();
Wave Woosh();
Wave WooshLong();
Wave Wind();
Wave ThrowSound();
Wave Zap();
Wave Shock();
Wave CycleJump();
Wave Horn(int variant);
Wave Siren();
Wave Plane();
// The flown aeroplane's engine layers, low to high: 0 idle, 1 mid, 2 high, 3 the far drone;
// and the tyres rumbling on the runway.
Wave PlaneEngine(int layer);
Wave PlaneRoll();
Wave HeliRotor();
Wave Crickets();

// Interface stings and jingles (SoundStings.cpp).
Wave Cash();
Wave Blip();
Wave LockBlip();
Wave Dun();
Wave Tick();
Wave DigiButton();
Wave GateBeep();
Wave Shutter();
Wave OrderBell();
Wave MissionComplete();
Wave RaceGo();
Wave Jingle();
Wave Wasted();
Wave ZombieModeStart();
Wave JumpScare();
Wave Spooky(int variant);

// People (SoundVoices.cpp).
Wave Scream(int variant);
Wave Fear(int variant);
Wave ZombieScream(int variant);
Wave Pizza();
Wave Salesman();
Wave CarMeme(int variant);
Wave TaxiHello(int variant);
Wave TaxiBye(int variant);
Wave Cheer(int variant);
Wave Gesture(int variant);
Wave CopShout(int variant);

// The online match (SoundOnline.cpp).
Wave JoinChime();
Wave LeaveChime();
Wave FleshHit();
Wave Pickup();
Wave SwitchGun();
Wave BadgeSting();
Wave Oof();
// The prize chest's "omg" as a prize is shown.
Wave PrizeOmg();

// Engines, boost and tyres (SoundEngines.cpp). An engine loop is one engine at a base speed,
// seamless, for its source to pitch from idle to the limiter.
enum class EngineKind { Saloon, Sports, Truck, Kart };
Wave EngineLoop(EngineKind kind);
Wave BoostLoop();
Wave BoostStart();
Wave BoostEnd();
Wave TyreHiss();
Wave TyreBurst();
Wave TyreLanding(int variant);
Wave RimLanding();

// Skidding loops, by the ground under the wheel (SoundTyres.cpp): the tyre sliding, the bare
// rim dragging, and both at once (a car on some burst tyres).
enum class SkidGround { Hard, Soft, Metal };
Wave TyreScreech(SkidGround ground);
Wave RimScrape(SkidGround ground);
Wave TyreRimScrape(SkidGround ground);

// The voice-line words (SoundVoices.cpp): kVoiceWords of them in id order, each a text and
// a spoken take (ids outside the list wrap round).
inline constexpr int kVoiceWords = 24;
const char* VoiceWordText(int id);
Wave VoiceWord(int id);

// Music and ambience loops (SoundMusic.cpp).
Wave RunMusic();
Wave GangMusic();
Wave DriftMusic();
Wave RaceMusic();
Wave TaxiMusic();
Wave DanceMusic();
// The dance emote's short tune, a one-shot of about 3.5 s.
Wave DanceTune();
Wave HappySong();
Wave BeatBox();
Wave DayAmbience();
Wave NightAmbience();

}  // namespace SoundRecipes
