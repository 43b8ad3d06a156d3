/*
 * Assembles the fighting characters and gives them to the crowd manager. Each builder picks
 * proportions and clothes, lets Pedestrians::BuildPerson make the person, and fills in ManAI and
 * the props through a callback; the melee trigger and CombatAnimator are added afterwards. The
 * animation graphs come from one table of clips and are built once per kind, then shared. Prefabs
 * wrap the builders for spawning, and Equip stores them in AIManager along with the gang points
 * and police areas found in the world.
 */
#include "content/population/Hostiles.h"

// Sections: the graphs; props (pistol, baton, bat, the melee trigger); the officers; the
// zombies; the gangster and his corner; handing them to the crowd manager.

#include <array>
#include <string>

#include "content/characters/Humanoid.h"
#include "content/population/CombatAnimator.h"
#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/WorldAnchors.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "population/PoliceTrigger.h"

namespace Hostiles {
namespace {

using WeaponParts::Paint;
using P = PrimitiveType;

// ---- the graphs ------------------------------------------------------------------------------

// The clips of one graph; null where the graph has no such state.
struct Kit {
    const char* rest;    // standing
    const char* move;    // running (the agent above 1 m/s)
    const char* attack;  // on "Attack", before the charge
    const char* aim;     // on "Stand" once stopped: the clip that fires
    const char* melee;   // "Hit_1"
    const char* melee2;  // "Hit_2"
    bool startsRunning;  // officers come out of the dispatch at a run
};

// Indexed by the Graph value, so the rows must stay in that enum's order. The last flag decides
// whether the graph opens in Run or Rest.
constexpr std::array<Kit, 6> kKits = {{
    {"Idle", "Run", nullptr, nullptr, "Baton", "Baton", true},        // OfficerBaton
    {"Idle", "Run", nullptr, "Aim", "Baton", "Baton", true},          // OfficerGun
    {"Idle", "Run", nullptr, "AimThrow", "Baton", "Baton", true},     // HeavyGun
    {"Lurk", "ZombieRun", "Roar", nullptr, "Claw", "Bite", false},    // Zombie
    {"Lurk", "ZombieRun", "Roar", "Aim", "Claw", "Bite", false},      // ZombieGun
    {"Swagger", "Run", "Fight", "Aim", "BatSwing", "BatSwing", false}, // Gangster
}};

// Thresholds on "Speed", m/s: the legs run above kRunAbove, stop below kRestBelow; a shooter
// takes aim once below kAimBelow and lowers the gun to run again above kAimLeaveAbove.
constexpr float kRunAbove = 1.f, kRestBelow = 0.4f, kAimBelow = 0.8f, kAimLeaveAbove = 1.5f;
constexpr float kBoogieLoops = 2.5f;  // four-second loops: the bomb's ten seconds

// Every kind gets the same skeleton of states; Attack and Aim are added just where the row names a
// clip. Code that drives a fighter can therefore use the same parameters for all kinds.
std::shared_ptr<AnimatorController> BuildGraph(Graph g) {
    const Kit& k = kKits[static_cast<std::size_t>(g)];
    auto c = std::make_shared<AnimatorController>(std::string("Fighter ") + std::to_string(static_cast<int>(g)));
    // Pace starts at 1, so the run clip plays at its natural rate until CombatAnimator sends a
    // value.
    c->AddFloat("Speed").AddFloat(CombatAnimator::kPace, 1.f);
    Pedestrians::AddPersonParameters(*c);

    using Humanoid::Clip;
    auto& base = c->AddLayer("Base Layer").IKPass();
    AnimatorState& rest = base.AddState("Rest", Clip(k.rest));
    AnimatorState& run = base.AddState("Run", Clip(k.move)).SpeedParameter(CombatAnimator::kPace);
    // A blow has no exit by time: it goes on until its flag is cleared, then returns to Run, which
    // drops to Rest if the fighter is standing.
    base.AddState("Melee", Clip(k.melee)).AddTransition("Run").IfNot("Hit_1").Duration(0.15f);
    base.AddState("Melee2", Clip(k.melee2)).AddTransition("Run").IfNot("Hit_2").Duration(0.15f);
    base.AddState("Fall", Clip("Tumble")).AddTransition("Run").ExitTime(1.f).Duration(0.3f);
    AnimatorState& duck = base.AddState("Duck", Clip("Duck"));
    // Both dances end in Rest after two and a half loops, with no other exit of their own; a jump
    // from any state can still cut them short.
    for (const char* b : {"Boogie1", "Boogie2"}) base.AddState(b, Clip(b)).AddTransition("Rest").ExitTime(kBoogieLoops);
    if (k.attack) base.AddState("Attack", Clip(k.attack)).AddTransition("Run").ExitTime(1.f).Duration(0.2f);
    // Entering needs Stand and a speed under 0.8, leaving needs more than 1.5. The gap keeps a
    // shooter drifting at about 1 m/s from flicking between aiming and running.
    if (k.aim) {
        base.AddState("Aim", Clip(k.aim)).AddTransition("Run").Greater("Speed", kAimLeaveAbove).Duration(0.2f);
        run.AddTransition("Aim").If("Stand").Less("Speed", kAimBelow).Duration(0.2f);
        // A shooter told to stand goes from the duck straight to aiming. This exit is added ahead
        // of the plain one to Run, which becomes due at the same moment.
        duck.AddTransition("Aim").If("Stand").ExitTime(1.f).Duration(0.2f);
    }
    duck.AddTransition("Run").ExitTime(1.f).Duration(0.2f);
    // The two thresholds differ on purpose: at 0.7 m/s a resting fighter keeps resting and a
    // running one keeps running, so small changes of speed do not make the legs stutter.
    run.AddTransition("Rest").Less("Speed", kRestBelow).Duration(0.25f);
    rest.AddTransition("Run").Greater("Speed", kRunAbove).Duration(0.2f);
    base.DefaultState(k.startsRunning ? "Run" : "Rest");

    // The blows hold while their flags do; the rest are one-shot jumps from anywhere.
    base.AddAnyStateTransition("Melee").If("Hit_1").NotToSelf().Duration(0.1f);
    base.AddAnyStateTransition("Melee2").If("Hit_2").NotToSelf().Duration(0.1f);
    struct Jump {
        const char* trigger;
        const char* state;
    };
    // Several triggers share one state: Run1 to Run3 and Fight all lead to Run. Attack falls back
    // to Run for kinds with no attack clip, since a jump must name a state that exists.
    const Jump jumps[] = {{"Tumble", "Fall"}, {"Duck", "Duck"},   {"Dance1", "Boogie1"}, {"Dance2", "Boogie2"},
                          {"Idle", "Rest"},   {"Run1", "Run"},    {"Run2", "Run"},       {"Run3", "Run"},
                          {"Fight", "Run"},   {"Attack", k.attack ? "Attack" : "Run"}};
    for (const Jump& j : jumps) base.AddAnyStateTransition(j.state).If(j.trigger).Duration(0.2f);
    return c;
}

// ---- props -----------------------------------------------------------------------------------

struct Palette {
    // Colours() fills these by position, so a new material has to go in at the same place in both
    // lists.
    std::shared_ptr<Material> navy, black, gold, steel, wood, red, visor, bandage, rot, white;
};

const Palette& Colours() {
    // Made on first use and shared by all the props, so changing one of these materials would
    // recolour it on every fighter.
    static const Palette p{Paint(Color(0.1f, 0.15f, 0.34f)), Paint(Color(0.04f, 0.04f, 0.05f)),
                           Paint(Color(0.95f, 0.78f, 0.22f)), Paint(Color(0.22f, 0.23f, 0.25f)),
                           Paint(Color(0.72f, 0.52f, 0.3f)),  Paint(Color(0.75f, 0.1f, 0.1f)),
                           Paint(Color(0.1f, 0.12f, 0.16f)),  Paint(Color(0.82f, 0.78f, 0.66f)),
                           Paint(Color(0.35f, 0.12f, 0.1f)),  Paint(Color(0.92f, 0.92f, 0.9f))};
    return p;
}

GameObject* Piece(Transform* at, P type, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m,
                  Vector3 euler = {}) {
    return WeaponParts::Part(type, "Piece", at, pos, scale, euler, m);
}

// Hangs an empty holder on one of the humanoid's named attachment points. Pass false for shown
// when something else decides later whether the prop appears.
GameObject* Group(GameObject* who, const char* point, const char* name, bool shown) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(Humanoid::Find(who, point), false);
    g->SetActive(shown);
    return g;
}

// A pistol in the right hand, hidden: the barrel runs out of the fist along the arm (so it
// points at the ground with the arm down and at the target when aimed), the flash at its mouth.
struct Pistol {
    GameObject* gun;
    GameObject* flash;
};

Pistol BuildPistol(GameObject* who) {
    const Palette& c = Colours();
    GameObject* gun = Group(who, Humanoid::kHeldItemRight, "pistol", false);
    Transform* t = gun->transform();
    // The slide is 0.17 long and centred at -0.055, so it ends at -0.14; the ring at -0.145 and
    // the muzzle at -0.16 follow on from there. Move the slide and these two must move with it.
    Piece(t, P::Cube, {0.f, -0.055f, 0.05f}, {0.028f, 0.17f, 0.034f}, c.steel);   // slide
    Piece(t, P::Cube, {0.f, 0.005f, 0.012f}, {0.026f, 0.045f, 0.085f}, c.black, {-12.f, 0.f, 0.f});  // grip
    Piece(t, P::Cylinder, {0.f, -0.145f, 0.05f}, {0.014f, 0.012f, 0.014f}, c.black);  // muzzle ring
    GameObject* mouth = GameObject::Create("Muzzle");
    mouth->transform()->SetParent(t, false);
    mouth->transform()->SetLocalPosition({0.f, -0.16f, 0.05f});
    // A quarter turn about x sends forward, +z, to -y, which is the way the barrel runs.
    mouth->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});  // forward out of the barrel
    return {gun, WeaponParts::MuzzleFlash(mouth->transform(), Vector3::zero, 0.22f)->gameObject()};
}

// ManAI gets the gun and the flash separately, so each can be switched on its own.
void GivePistol(GameObject* who, ManAI& m) {
    const Pistol p = BuildPistol(who);
    m.pistol = p.gun;
    m.muzzle = p.flash;
}

GameObject* GiveBaton(GameObject* who) {
    const Palette& c = Colours();
    // Shown from the start, unlike the pistol; CombatAnimator hides it when the officer turns out
    // to be a shooter.
    GameObject* baton = Group(who, Humanoid::kHeldItemRight, "Baton", true);
    Piece(baton->transform(), P::Cylinder, {0.f, -0.2f, 0.f}, {0.032f, 0.26f, 0.032f}, c.black);
    Piece(baton->transform(), P::Cylinder, {0.f, 0.02f, 0.f}, {0.04f, 0.03f, 0.04f}, c.steel);
    return baton;
}

GameObject* GiveBat(GameObject* who) {
    const Palette& c = Colours();
    GameObject* bat = Group(who, Humanoid::kHeldItemRight, "bat", true);
    Piece(bat->transform(), P::Cylinder, {0.f, -0.1f, 0.f}, {0.03f, 0.13f, 0.03f}, c.black);   // taped handle
    Piece(bat->transform(), P::Cylinder, {0.f, -0.45f, 0.f}, {0.055f, 0.24f, 0.055f}, c.wood); // barrel
    // Rounds off the end of the bat: the barrel is centred at -0.45 and reaches 0.24 further, to
    // -0.69.
    Piece(bat->transform(), P::Sphere, {0.f, -0.69f, 0.f}, {0.056f, 0.03f, 0.056f}, c.wood);
    return bat;
}

// The sphere in front of the chest that the player steps into to be hit. It sits on the
// layer shots ignore, so bullets pass it and reach the capsule.
void MeleeTrigger(GameObject* who) {
    GameObject* t = GameObject::Create(kMeleeTriggerName);
    t->transform()->SetParent(who->transform(), false);
    t->SetLayer(Physics::kIgnoreRaycastLayer);
    t->AddComponent<SphereCollider>([](SphereCollider& s) {
        // As a trigger it reports the player stepping in without pushing them back. PoliceTrigger
        // goes on this same child object, beside the collider it listens to.
        s.SetIsTrigger(true);
        s.SetRadius(kMeleeReach);
        s.SetCenter({0.f, 1.f, 0.55f});
    });
    t->AddComponent<PoliceTrigger>();
}

constexpr Color kSkins[] = {{0.95f, 0.78f, 0.65f}, {0.85f, 0.65f, 0.5f}, {0.7f, 0.5f, 0.36f}, {0.5f, 0.34f, 0.24f},
                            {0.36f, 0.24f, 0.17f}};

// The upper bound is excluded, so five skins give indices 0 to 4 and a tone added to the table is
// picked up by itself.
Color AnySkin() { return kSkins[Random::Range(0, static_cast<int>(std::size(kSkins)))]; }

// ---- the officers ----------------------------------------------------------------------------

// A peaked cap with a badge, or the heavy's helmet with its visor up.
void Uniform(GameObject* who, bool heavy) {
    const Palette& c = Colours();
    GameObject* hat = Group(who, Humanoid::kHeadwear, heavy ? "Riot Helmet" : "Police Cap", true);
    Transform* h = hat->transform();
    if (heavy) {
        Piece(h, P::Sphere, {0.f, -0.035f, -0.005f}, {0.215f, 0.18f, 0.245f}, c.visor);
        Piece(h, P::Cube, {0.f, -0.02f, 0.118f}, {0.19f, 0.07f, 0.012f}, c.steel, {-25.f, 0.f, 0.f});
        Piece(h, P::Cube, {0.f, 0.03f, -0.005f}, {0.025f, 0.02f, 0.22f}, c.black);  // ridge
    } else {
        Piece(h, P::Cylinder, {0.f, -0.025f, 0.f}, {0.195f, 0.035f, 0.215f}, c.navy);
        Piece(h, P::Cylinder, {0.f, 0.02f, 0.012f}, {0.235f, 0.012f, 0.255f}, c.navy);
        Piece(h, P::Cube, {0.f, -0.055f, 0.12f}, {0.17f, 0.012f, 0.085f}, c.black, {-12.f, 0.f, 0.f});  // peak
        Piece(h, P::Cube, {0.f, -0.01f, 0.113f}, {0.035f, 0.035f, 0.01f}, c.gold);  // cap badge
    }
    // Badge and radio go straight on the chest bone, so they follow the body and are worn by both
    // kinds; just the heavy adds the vest.
    Transform* chest = Humanoid::Find(who, "UpperChest");
    Piece(chest, P::Cube, {0.075f, 0.02f, 0.135f}, {0.035f, 0.045f, 0.01f}, c.gold);   // badge
    Piece(chest, P::Cube, {-0.08f, 0.04f, 0.13f}, {0.03f, 0.06f, 0.025f}, c.black);    // radio
    if (heavy) Piece(chest, P::Cube, {0.f, -0.04f, 0.07f}, {0.34f, 0.3f, 0.16f}, c.visor);  // vest
}

// Each officer is built with both weapons and can fight either way. The armed flag is only a
// starting value: CombatAnimator reads IsShooter when it starts and settles graph, pistol and
// baton from that.
GameObject* BuildOfficer(bool heavy, bool armed) {
    // The roll gives 0 to 3 and anything but 0 is true, so an ordinary officer is a man three
    // times in four and a woman once.
    Humanoid::Proportions p = Humanoid::Proportions::For(heavy ? Humanoid::Build::Heavy
                                                               : (Random::Range(0, 4) ? Humanoid::Build::Man
                                                                                      : Humanoid::Build::Woman));
    p.sleeves = heavy ? 1.f : 0.35f;
    p.bald = false;
    p.hair = Color(0.1f, 0.07f, 0.05f);
    Humanoid::Clothes c;
    c.skin = AnySkin();
    c.shirt = heavy ? Color(0.12f, 0.13f, 0.17f) : Color(0.16f, 0.24f, 0.48f);
    c.trousers = Color(0.07f, 0.08f, 0.14f);
    c.shoes = Color(0.03f, 0.03f, 0.035f);
    const char* name = heavy ? kHeavyOfficerName : kOfficerName;
    // Filled in by the callback during BuildPerson and read afterwards by the CombatAnimator
    // setup, so BuildPerson must come first.
    GameObject* baton = nullptr;
    GameObject* who = Pedestrians::BuildPerson(name, p, c, Controller(heavy ? Graph::HeavyGun : Graph::OfficerGun),
                                               [&](GameObject* w, ManAI& m) {
                                                   m.IsPolice = true;
                                                   m.IsShooter = armed;
                                                   m.Randomise = false;  // the uniform stays
                                                   if (heavy) {
                                                       // Set for heavies alone; ordinary officers keep
                                                       // ManAI's own health and damage.
                                                       m.health = kHeavyHealth;
                                                       m.damage = 15;
                                                   }
                                                   Uniform(w, heavy);
                                                   GivePistol(w, m);
                                                   baton = GiveBaton(w);
                                               });
    MeleeTrigger(who);
    who->AddComponent<CombatAnimator>([&](CombatAnimator& k) {
        k.armed = Controller(heavy ? Graph::HeavyGun : Graph::OfficerGun);
        // Without a gun a heavy fights from the same baton graph as an ordinary officer.
        k.unarmed = Controller(Graph::OfficerBaton);
        k.baton = baton;
        k.showsGun = true;
    });
    return who;
}

// ---- the zombies -----------------------------------------------------------------------------

constexpr Color kRotSkins[] = {{0.55f, 0.62f, 0.47f}, {0.47f, 0.55f, 0.5f}, {0.62f, 0.6f, 0.48f}};

// Torn hats and a head bandage for the random look; no costumes.
void ZombieParts(GameObject* who, ManAI& m) {
    // The parts are built hidden and listed in ManAI as choices. Both head pieces go in one list,
    // as alternatives to each other, and the cheek wound takes the place of a beard.
    const Palette& c = Colours();
    GameObject* beanie = Group(who, Humanoid::kHeadwear, "Torn Beanie", false);
    Piece(beanie->transform(), P::Sphere, {0.015f, -0.03f, 0.f}, {0.18f, 0.13f, 0.21f}, c.steel, {0.f, 0.f, 12.f});
    GameObject* wrap = Group(who, Humanoid::kHeadwear, "Bandage", false);
    Piece(wrap->transform(), P::Cylinder, {0.f, -0.09f, 0.f}, {0.2f, 0.03f, 0.23f}, c.bandage, {0.f, 0.f, 8.f});
    Piece(wrap->transform(), P::Cube, {0.05f, -0.08f, 0.11f}, {0.03f, 0.03f, 0.01f}, c.rot);
    m.Headwear = {beanie, wrap};
    GameObject* wound = Group(who, Humanoid::kBeard, "Torn Cheek", false);
    Piece(wound->transform(), P::Cube, {0.04f, 0.03f, 0.02f}, {0.03f, 0.025f, 0.01f}, c.rot);
    m.Beards = {wound};
}

GameObject* BuildZombie(bool shooter) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Humanoid::Build::Zombie);
    // An even chance of long or short sleeves.
    p.sleeves = Random::Range(0, 2) ? 1.f : 0.35f;
    Humanoid::Clothes c;
    c.skin = kRotSkins[Random::Range(0, static_cast<int>(std::size(kRotSkins)))];
    c.shirt = Color(0.62f, 0.58f, 0.5f);
    c.trousers = Color(0.36f, 0.34f, 0.3f);
    c.shoes = Color(0.15f, 0.13f, 0.11f);
    GameObject* who = Pedestrians::BuildPerson(kZombieName, p, c, Controller(Graph::Zombie), [&](GameObject* w, ManAI& m) {
        m.IsGangsta = true;
        m.IsIdle = true;  // stands round its gang point
        m.IsShooter = shooter;
        // Against the run clip's 6.5 m/s this gives a pace of about 0.92, so the legs move
        // slightly slower than drawn at full speed.
        m.runSpeed = 6.f;
        ZombieParts(w, m);
        GivePistol(w, m);
        // Red eyes from the start.
        for (const Ref<SpriteRenderer>& e : m.Eyes) {
            // The eyes already exist when this callback runs; entries that are no longer set are
            // passed over.
            if (SpriteRenderer* s = e.get()) s->sprite = Pedestrians::AngryEyes();
        }
    });
    MeleeTrigger(who);
    // No baton and no showsGun here, so CombatAnimator chooses between the two graphs and leaves
    // the pistol alone.
    who->AddComponent<CombatAnimator>([&](CombatAnimator& k) {
        k.armed = Controller(Graph::ZombieGun);
        k.unarmed = Controller(Graph::Zombie);
    });
    return who;
}

// ---- the gangster ----------------------------------------------------------------------------

GameObject* BuildGangster() {
    // Two gangsters in three are of ordinary build, the third is heavy.
    Humanoid::Proportions p = Humanoid::Proportions::For(Random::Range(0, 3) ? Humanoid::Build::Man
                                                                             : Humanoid::Build::Heavy);
    p.sleeves = 1.f;
    p.bald = false;
    Humanoid::Clothes c;
    c.skin = AnySkin();
    c.shirt = Random::Range(0, 2) ? Color(0.09f, 0.09f, 0.1f) : Color(0.55f, 0.08f, 0.1f);
    c.trousers = Color(0.16f, 0.16f, 0.2f);
    c.shoes = Color(0.92f, 0.92f, 0.9f);
    GameObject* who = Pedestrians::BuildPerson(kGangsterName, p, c, Controller(Graph::Gangster), [&](GameObject* w, ManAI& m) {
        m.gangID = ManAI::kBatGangster;
        m.IsGangsta = true;
        m.IsIdle = true;
        m.Randomise = false;  // the crew's colours stay
        m.damage = 15;
        const Palette& k = Colours();
        GameObject* bandana = Group(w, Humanoid::kHeadwear, "Bandana", true);
        Piece(bandana->transform(), P::Sphere, {0.f, -0.045f, 0.f}, {0.18f, 0.1f, 0.21f}, k.red);
        Piece(bandana->transform(), P::Cube, {0.f, -0.07f, -0.115f}, {0.04f, 0.05f, 0.03f}, k.red, {20.f, 0.f, 0.f});
        GameObject* shades = Group(w, Humanoid::kEyewear, "Shades", true);
        Piece(shades->transform(), P::Cube, {0.f, 0.f, 0.012f}, {0.125f, 0.028f, 0.01f}, k.black);
        GameObject* chain = Group(w, Humanoid::kCollar, "Chain", true);
        Piece(chain->transform(), P::Cylinder, {0.f, -0.02f, 0.02f}, {0.15f, 0.006f, 0.15f}, k.gold, {20.f, 0.f, 0.f});
        // The bat is in view from the start while the pistol is built hidden, both in the right
        // hand.
        m.bat = GiveBat(w);
        GivePistol(w, m);
    });
    MeleeTrigger(who);
    // One graph holds both the bat swing and the aim, so the choice at the start gives the same
    // result whether the gangster shoots or not.
    who->AddComponent<CombatAnimator>([](CombatAnimator& k) { k.armed = k.unarmed = Controller(Graph::Gangster); });
    return who;
}

}  // namespace

// Builds a graph the first time its kind is asked for and returns that same one afterwards. The
// array has one slot for each row of kKits, so the Graph value must be one of those rows.
std::shared_ptr<AnimatorController> Controller(Graph g) {
    static std::array<std::shared_ptr<AnimatorController>, kKits.size()> graphs;
    auto& slot = graphs[static_cast<std::size_t>(g)];
    if (!slot) slot = BuildGraph(g);
    return slot;
}

GameObject* MakeOfficer(bool heavy, bool armed) { return BuildOfficer(heavy, armed); }

// A figure to look at and not to fight: it has no ManAI, melee trigger or CombatAnimator. The pose
// is fixed by a graph with a single state, made afresh on each call.
GameObject* PosedOfficer(const char* name, bool aiming) {
    Humanoid::Proportions p = Humanoid::Proportions::For(Random::Range(0, 4) ? Humanoid::Build::Man : Humanoid::Build::Woman);
    p.bald = false;
    p.hair = Color(0.1f, 0.07f, 0.05f);
    Humanoid::Clothes c;
    c.skin = AnySkin();
    c.shirt = Color(0.16f, 0.24f, 0.48f);
    c.trousers = Color(0.07f, 0.08f, 0.14f);
    c.shoes = Color(0.03f, 0.03f, 0.035f);
    GameObject* who = Humanoid::Create(name, p, c);
    Uniform(who, false);
    const Pistol gun = BuildPistol(who);
    // No behaviour here will switch the gun or its flash later, so both are set now.
    gun.gun->SetActive(aiming);
    gun.flash->SetActive(false);
    auto graph = std::make_shared<AnimatorController>(std::string("Posed Officer ") + (aiming ? "Aim" : "Rest"));
    graph->AddLayer("Base Layer").AddState("Pose", Humanoid::Clip(aiming ? "Aim" : "Idle"));
    Animator* a = who->GetComponent<Animator>();
    a->SetRuntimeAnimatorController(graph);
    a->fireEvents = false;  // the aim clip's shot hooks have no behaviour to reach here
    return who;
}
GameObject* MakeZombie(bool shooter) { return BuildZombie(shooter); }

const Prefab* Officer() {
    // Registered once, on the first call. The template is unarmed, and a spawner can still set
    // IsShooter before the officer starts, since both weapons are already on it.
    static const Prefab* tpl = Prefab::Register(kOfficerName, [] { return BuildOfficer(false, false); });
    return tpl;
}

const Prefab* HeavyOfficer() {
    static const Prefab* tpl = Prefab::Register(kHeavyOfficerName, [] { return BuildOfficer(true, false); });
    return tpl;
}

const Prefab* Zombie() {
    static const Prefab* tpl =
        Prefab::Register(kZombieName, [] { return BuildZombie(Random::Range(0, kShooterZombieOneIn) == 0); });
    return tpl;
}

const Prefab* Gangster() {
    static const Prefab* tpl = Prefab::Register(kGangsterName, [] { return BuildGangster(); });
    return tpl;
}

// Makes a trigger box of the given size around the centre and stands one gangster on each spot as
// its child. An empty list gives a zone with nobody in it.
GameObject* GangCorner(Vector3 centre, Vector3 size, const std::vector<Vector3>& spots) {
    GameObject* zone = GameObject::Create(kGangZoneName);
    zone->transform()->SetPosition(centre);
    // The same layer as the melee triggers, so that shots pass through the box to the people
    // inside.
    zone->SetLayer(Physics::kIgnoreRaycastLayer);
    zone->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetIsTrigger(true);
        b.SetSize(size);
    });
    for (Vector3 at : spots) {
        Vector3 look = centre - at;
        // The height is dropped so that gangsters turn towards the centre without leaning: from
        // (3, 0, 0) to a centre at (0, 1, 0) the direction becomes (-3, 0, 0).
        look.y = 0.f;
        GameObject* g = Object::Instantiate(*Gangster(), at, Quaternion::LookRotation(look), zone->transform());
        if (!g) continue;
    }
    return zone;
}

// Meant to run once per manager, after the world's anchors exist: points and areas are appended,
// so a second call would list them twice.
void Equip(AIManager& m) {
    m.popo = Officer();
    m.popoHeavy = HeavyOfficer();
    m.zombie = Zombie();
    m.popoAnimController = Controller(Graph::OfficerGun);
    if (Transform* root = WorldAnchors::Find("Gang Points")) {
        for (int i = 0; i < root->childCount(); ++i) m.gangPoints.push_back(root->GetChild(i));
    }
    // The three police areas, each with its spawn points.
    std::vector<Ref<Transform>>* areaPoints[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
    for (int a = 0; a < 3; ++a) {
        Transform* area = WorldAnchors::Find("Police Areas/Police Area " + std::to_string(a));
        // A world lacking this area adds no entry for it and leaves its list of points as it was;
        // the loop goes on to the next.
        if (!area) continue;
        m.policeAreas.push_back(area);
        for (int i = 0; i < area->childCount(); ++i) areaPoints[a]->push_back(area->GetChild(i));
    }
    // Without this anchor the manager keeps whatever target it had.
    if (Transform* idle = WorldAnchors::Find("Popo Car Idle Target")) m.popoCarIdleTarget = idle;
}

}  // namespace Hostiles
