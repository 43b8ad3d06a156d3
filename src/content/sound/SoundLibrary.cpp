/*
 * Keeps the catalogue of named sounds and hands out shared clips from it. A table of rows pairs
 * each name with its use, its accepted length and a function that synthesises it, and every row
 * becomes an entry with a deferred clip, so building the table makes no sound. The table is built
 * once, on the first lookup, and searched by name after that. The lookups by gun, engine or
 * surface compose a name from the same arrays that named the rows, so the two sides cannot drift
 * apart.
 */
#include "content/sound/SoundLibrary.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "content/sound/Synth.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"

namespace SoundLibrary {
namespace {

using namespace SoundRecipes;
using Maker = std::function<Wave()>;

// A row before its clip exists. Make moves the maker out of it, so a Recipe is spent once its
// entry is built.
struct Recipe {
    std::string name;
    Use use;
    float minSeconds, maxSeconds;
    Maker make;
};

// Indexed by GunKind value both when the rows are made and in Gunshot, so the order must follow
// the enum. Two swapped names would mislabel the sounds for callers of Get, though Gunshot would
// still find the right ones.
constexpr std::array<const char*, 8> kGunNames = {"pistol", "revolver", "smg", "rifle",
                                                  "shotgun", "sniper", "minigun", "heli"};
constexpr std::array<const char*, 5> kSurfaceNames = {"concrete", "grass", "wood", "metal", "gravel"};
constexpr int kSteps = 4;  // takes per surface
constexpr std::array<const char*, 4> kEngineNames = {"saloon", "sports", "truck", "kart"};

// Turns a zero-based take into the one-based name that Group counts through: take 0 of crash is
// crash_1.
std::string Take(const char* base, int i) { return std::string(base) + "_" + std::to_string(i + 1); }

// One row per sound: its name, its use and the length that use needs.
std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    auto one = [&](std::string name, float lo, float hi, Maker m) {
        r.push_back({std::move(name), Use::OneShot, lo, hi, std::move(m)});
    };
    auto swell = [&](std::string name, float lo, float hi, Maker m) {
        r.push_back({std::move(name), Use::Swell, lo, hi, std::move(m)});
    };
    auto loop = [&](std::string name, float lo, float hi, Maker m) {
        r.push_back({std::move(name), Use::Loop, lo, hi, std::move(m)});
    };
    // The stored lambda copies m and i because it runs long after this helper has returned, when a
    // reference to either would dangle. Binding i here also gives every take a maker without
    // arguments, as Recipe needs.
    auto takes = [&](const char* base, int n, float lo, float hi, std::function<Wave(int)> m, Use use = Use::OneShot) {
        for (int i = 0; i < n; ++i) r.push_back({Take(base, i), use, lo, hi, [m, i] { return m(i); }});
    };

    for (std::size_t g = 0; g < kGunNames.size(); ++g) {
        // Qualified because SoundLibrary declares its own Gunshot, which would be found first and
        // returns a clip. Footstep and EngineLoop are qualified below for the same reason.
        one(std::string("gun_") + kGunNames[g], 0.3f, 3.f, [g] { return SoundRecipes::Gunshot(static_cast<GunKind>(g), 0); });
    }
    for (std::size_t s = 0; s < kSurfaceNames.size(); ++s) {
        // The temporary string behind c_str lives until the whole call ends, and Take copies it
        // into each name.
        takes((std::string("step_") + kSurfaceNames[s]).c_str(), kSteps, 0.05f, 0.6f,
              [s](int i) { return SoundRecipes::Footstep(static_cast<Surface>(s), i); });
    }
    one("explosion", 2.f, 6.f, [] { return Explosion(0); });
    one("rocket_launch", 0.8f, 3.5f, RocketLaunch);
    one("missile_launch", 0.6f, 3.f, MissileLaunch);
    one("machine_gun_start", 0.5f, 1.5f, MachineGunStart);
    one("machine_gun_end", 0.6f, 2.f, MachineGunEnd);
    one("thunder", 3.f, 8.f, Thunder);

    one("slap", 0.1f, 0.8f, Slap);
    one("punch", 0.15f, 0.8f, Punch);
    takes("thud", 4, 0.2f, 1.2f, BodyThud);
    takes("crash", 4, 0.6f, 2.5f, CarCrash);
    one("golf_hit", 0.2f, 1.f, GolfHit);
    one("door", 0.6f, 2.f, Door);
    one("glass_shatter", 0.5f, 2.f, GlassShatter);
    one("woosh", 0.2f, 0.8f, Woosh);
    swell("woosh_long", 1.8f, 4.f, WooshLong);
    loop("wind", 4.f, 10.f, Wind);
    one("throw", 0.2f, 0.8f, ThrowSound);
    one("zap", 0.2f, 1.f, Zap);
    one("shock", 0.8f, 2.f, Shock);
    one("cycle_jump", 0.3f, 1.f, CycleJump);
    takes("horn", 4, 0.3f, 1.5f, Horn);
    loop("siren", 2.f, 8.f, Siren);
    loop("plane", 2.f, 8.f, Plane);
    loop("plane_idle", 1.f, 4.f, [] { return PlaneEngine(0); });
    loop("plane_mid", 1.f, 4.f, [] { return PlaneEngine(1); });
    loop("plane_high", 1.f, 4.f, [] { return PlaneEngine(2); });
    loop("plane_far", 2.f, 6.f, [] { return PlaneEngine(3); });
    loop("plane_roll", 1.f, 4.f, PlaneRoll);
    loop("heli_rotor", 1.f, 4.f, HeliRotor);
    loop("crickets", 1.5f, 4.f, Crickets);

    for (std::size_t e = 0; e < kEngineNames.size(); ++e) {
        loop(std::string("engine_") + kEngineNames[e], 0.5f, 2.f, [e] { return SoundRecipes::EngineLoop(static_cast<EngineKind>(e)); });
    }
    loop("boost_loop", 1.f, 4.f, BoostLoop);
    one("boost_start", 0.6f, 2.f, BoostStart);
    one("boost_end", 0.4f, 1.5f, BoostEnd);
    one("tyre_hiss", 1.8f, 3.f, TyreHiss);
    one("tyre_burst", 0.4f, 1.5f, TyreBurst);
    takes("tyre_land", 3, 0.2f, 1.f, TyreLanding);
    one("rim_land", 0.4f, 1.5f, RimLanding);
    for (const auto& [suffix, ground] : {std::pair{"hard", SkidGround::Hard}, std::pair{"soft", SkidGround::Soft},
                                         std::pair{"metal", SkidGround::Metal}}) {
        // A plain copy, since a C++17 lambda cannot capture a structured binding.
        const SkidGround g = ground;
        loop(std::string("tyre_screech_") + suffix, 1.f, 4.f, [g] { return TyreScreech(g); });
        loop(std::string("rim_scrape_") + suffix, 1.f, 4.f, [g] { return RimScrape(g); });
        loop(std::string("tyre_rim_") + suffix, 1.f, 4.f, [g] { return TyreRimScrape(g); });
    }

    one("cash", 0.6f, 2.f, Cash);
    one("blip", 0.08f, 0.5f, Blip);
    one("lock_blip", 0.05f, 0.3f, LockBlip);
    one("dun", 0.5f, 2.f, Dun);
    one("tick", 0.01f, 0.1f, Tick);
    one("digi_button", 0.04f, 0.2f, DigiButton);
    one("gate_beep", 0.1f, 0.4f, GateBeep);
    one("shutter", 0.1f, 0.4f, Shutter);
    one("order_bell", 1.f, 3.f, OrderBell);
    one("mission_complete", 1.2f, 3.5f, MissionComplete);
    one("race_go", 0.8f, 2.5f, RaceGo);
    one("jingle", 0.8f, 2.5f, Jingle);
    one("wasted", 2.f, 5.f, Wasted);
    one("zombie_mode", 2.5f, 6.f, ZombieModeStart);
    one("jump_scare", 1.f, 3.f, JumpScare);
    takes("spooky", 3, 1.5f, 6.f, Spooky, Use::Swell);

    takes("scream", 4, 0.8f, 2.5f, Scream);
    takes("fear", 3, 0.3f, 1.5f, Fear);
    takes("zombie", 3, 1.f, 3.f, ZombieScream);
    one("pizza", 0.4f, 1.5f, Pizza);
    one("salesman", 1.2f, 3.f, Salesman);
    takes("car_meme", 3, 0.4f, 2.5f, CarMeme);
    takes("taxi_hello", 3, 0.3f, 1.5f, TaxiHello);
    takes("taxi_bye", 3, 0.3f, 1.5f, TaxiBye);
    takes("cheer", 3, 0.5f, 2.5f, Cheer);
    takes("gesture", 3, 0.25f, 1.2f, Gesture);
    takes("cop_shout", 3, 0.3f, 1.5f, CopShout);
    takes("word", kVoiceWords, 0.15f, 1.2f, VoiceWord);

    one("join", 0.4f, 2.f, JoinChime);
    one("leave", 0.4f, 2.f, LeaveChime);
    one("flesh_hit", 0.1f, 0.8f, FleshHit);
    one("pickup", 0.15f, 1.f, Pickup);
    one("switch_gun", 0.2f, 1.f, SwitchGun);
    one("badge", 0.4f, 2.f, BadgeSting);
    one("oof", 0.2f, 1.f, Oof);
    one("omg", 0.4f, 2.f, PrizeOmg);

    loop("music_run", 5.f, 20.f, RunMusic);
    loop("music_gang", 5.f, 20.f, GangMusic);
    loop("music_drift", 5.f, 20.f, DriftMusic);
    loop("music_race", 5.f, 20.f, RaceMusic);
    loop("music_taxi", 5.f, 20.f, TaxiMusic);
    loop("music_dance", 5.f, 20.f, DanceMusic);
    one("dance_tune", 3.f, 6.f, DanceTune);
    loop("happy_song", 5.f, 20.f, HappySong);
    loop("beat_box", 2.f, 10.f, BeatBox);
    loop("ambience_day", 10.f, 30.f, DayAmbience);
    loop("ambience_night", 10.f, 30.f, NightAmbience);
    return r;
}

std::vector<Entry> Make() {
    std::vector<Entry> out;
    // Only the table is built here; each clip synthesises itself when it is first played or
    // preloaded (the music and ambience loops alone are most of a launch otherwise).
    for (Recipe& r : Recipes()) {
        out.push_back({r.name, r.use, r.minSeconds, r.maxSeconds, Synth::ToDeferredClip(r.name, std::move(r.make))});
    }
    return out;
}

}  // namespace

const std::vector<Entry>& All() {
    // Made on first use and kept for the run: clips are shared, read-only assets.
    static const std::vector<Entry> entries = Make();
    return entries;
}

std::shared_ptr<AudioClip> Get(std::string_view name) {
    for (const Entry& e : All()) {
        if (e.name == name) return e.clip;
    }
    Debug::LogErrorF("SoundLibrary: no sound named \"", name, "\"");
    return nullptr;
}

// Tries the prefix with _1, _2 and so on until a number is missing. That last miss is normal, so
// the table is searched here directly and not through Get, which would log an error. An unknown
// prefix, or an unnumbered sound such as door, gives an empty list, and a gap in the numbers would
// end the list early.
std::vector<std::shared_ptr<AudioClip>> Group(std::string_view prefix) {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (int i = 1;; ++i) {
        const std::string name = std::string(prefix) + "_" + std::to_string(i);
        const Entry* found = nullptr;
        for (const Entry& e : All()) {
            if (e.name == name) found = &e;
        }
        if (!found) break;
        out.push_back(found->clip);
    }
    return out;
}

std::shared_ptr<AudioClip> Gunshot(GunKind kind) {
    return Get(std::string("gun_") + kGunNames[static_cast<std::size_t>(kind)]);
}

std::shared_ptr<AudioClip> EngineLoop(EngineKind kind) {
    return Get(std::string("engine_") + kEngineNames[static_cast<std::size_t>(kind)]);
}

// Wraps the variant into the four takes. The remainder keeps its sign, hence the added kSteps: -1
// becomes 3 and gives take 4, while 5 becomes 1 and gives take 2.
std::shared_ptr<AudioClip> Footstep(Surface surface, int variant) {
    return Get(Take((std::string("step_") + kSurfaceNames[static_cast<std::size_t>(surface)]).c_str(),
                    ((variant % kSteps) + kSteps) % kSteps));
}

}  // namespace SoundLibrary
