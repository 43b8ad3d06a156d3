#pragma once

// The one table that sends a hit to whatever was hit. A shot, a slap, a blast or a contact
// becomes a record (`Hit`); the hitter looks up the row of the object it met, by that
// object's tag, its name or its parent's tag, and hands the record to the row's receivers.
// Each receiver registers itself on its row where it is built, so a gun or a blast never
// names what it hits. The single-player gun handler, the director's blasts and the online
// shooter all go through it.
//
// The rows are the game's hit rules and exist from the start, receivers or not. What the
// hitter shows for a row (the crosshair blink, blood, hit particles, a bullet hole) belongs
// to the row, so a row nobody has registered on yet still blinks, bleeds and leaves its
// marks, and it still takes the hit away from the rows below it. Bodies are the one
// receiver every world has: the table registers them itself (ragdoll limbs, loose props,
// thrown cars, loose bodies in a blast).
//
// Which row: the tag row, else the name row, else the parent's-tag row, else (an object
// under a parent) the child row, else the source's catch-all row. An object has one tag,
// one name and one parent, so rows of one kind never compete.
//
// Each engine context has its own table: two game clients on two threads never share
// receivers, and a fresh context starts with the rules and the body receivers only.
// Registration is idempotent: a receiver registered again under its name replaces itself.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "shared/WeaponType.h"

class Collider;
class ParticleSystem;
struct RaycastHit;

enum class HitSource : std::uint8_t {
    Gun,      // a hitscan shot
    Melee,    // the slap: its ray, and its blow when the slap clip lands it
    Blast,    // an explosion
    Boogie,   // the boogie bomb's blast: people dance, nothing else reacts
    Contact,  // a body running into something
};

enum class HitMatch : std::uint8_t {
    Tag,        // the hit object's tag
    Name,       // the hit object's name
    ParentTag,  // the tag of the hit object's parent
    Child,      // any object under a parent
    Any,        // everything else: the source's catch-all
};

struct HitKey {
    HitMatch match = HitMatch::Any;
    std::string key;  // empty for Child and Any

    static HitKey Tag(std::string_view k) { return {HitMatch::Tag, std::string(k)}; }
    static HitKey Name(std::string_view k) { return {HitMatch::Name, std::string(k)}; }
    static HitKey ParentTag(std::string_view k) { return {HitMatch::ParentTag, std::string(k)}; }
    static HitKey Child() { return {HitMatch::Child, {}}; }
    static HitKey Any() { return {HitMatch::Any, {}}; }
    bool operator==(const HitKey&) const = default;
};

// Where a hit's damage comes from.
enum class HitDamage : std::uint8_t {
    Weapon,  // the weapon's gunDamage
    Person,  // gunDamage, less with distance for a short shotgun, doubled on the head
    Fixed,   // the row's own amount (a blast: 100 to a person, 1000 to a car)
};

// When a melee blow on a row lands.
enum class HitBlow : std::uint8_t {
    Now,     // with the ray
    Person,  // the rig remembers the person hit; the slap clip's hook lands the blow
    Body,    // the rig remembers the hit collider's body; the same
};

// What the hitter does on its own side for a hit on a row, receivers or not.
struct HitFeedback {
    Color blink{0.f, 0.f, 0.f, 0.f};  // crosshair blink; alpha 0: none
    bool blood = false;               // blood particles at the hit point
    bool particles = false;           // hit particles in the colour of the surface
    bool bulletMark = false;          // a bullet hole stuck to the surface
    bool slapSound = false;           // the sound bank's slap
    HitBlow blow = HitBlow::Now;
};

// One rule: the hits of one source on the objects of one key.
struct HitRow {
    HitSource source = HitSource::Gun;
    HitKey key;
    int up = 0;  // parents above the hit object where the receivers sit
    HitDamage damage = HitDamage::Weapon;
    int amount = 0;  // the damage of a Fixed row
    HitFeedback feedback;
};

// The numbers of the weapon behind a shot or a blow, for rules that use them.
struct HitWeapon {
    WeaponType type = WeaponType::Rifle;
    int gunDamage = 0;
    int damageForce = 0;
    int range = 0;  // metres
};

// One hit as its receivers see it. Pointers are valid for the call only.
struct Hit {
    static constexpr float kHeadHeight = 2.3f;  // world height above which a shot is a head shot

    HitSource source = HitSource::Gun;
    int damage = 0;        // as the row's rule says; head doubling and fall-off included
    Vector3 force;         // shot and blow: aim × damageForce. Blast: away from the centre ×
                           // the blast's push at that distance × its force factor
    Vector3 point;         // where it met the object (a blast: the collider's position)
    Vector3 normal;        // the surface's normal there (a blast: away from the centre)
    bool headShot = false;
    Collider* collider = nullptr;   // what was met; null for a blow remembered by a rig
    GameObject* target = nullptr;   // the object whose tag or name chose the row
    Transform* receiver = nullptr;  // set by the table: `up` parents above the target
    GameObject* attacker = nullptr; // the gun handler's or rig's object; null for a blast
    Vector3 origin;                 // the shooter's position, or the blast's centre
    Vector3 direction;              // the shooter's aim (not the spread ray), or away from the centre
    float radius = 0.f;             // the blast's, metres
    float forceMultiplier = 1.f;    // the blast's
    HitWeapon weapon;
};

struct PersonDamage {
    int damage;
    bool headShot;
};
// A shot's damage to a person `distance` metres from the shooter, hit at world height
// `hitHeight`: a shotgun of range up to 49 loses 4 per metre beyond 5 m, never below 0; a
// head hit doubles.
PersonDamage DamageToPerson(const HitWeapon& w, float distance, float hitHeight);

// The record of a shot (or the slap's ray) from `origin` aimed along `aim` that met
// `collider` at `point`, with the damage `row` gives it.
Hit ShotHit(const HitRow& row, const HitWeapon& w, Vector3 origin, Vector3 aim, Collider& collider, Vector3 point,
            Vector3 normal);

// The record of a blast centred on `origin` reaching `collider`: the collider's position as
// the point, the direction and normal away from the centre, the row's fixed damage. The push
// (`force`) is the blast owner's to fill in: the city's fall-off is its own.
Hit BlastHit(const HitRow& row, Collider& collider, Vector3 origin, float radius, float forceMultiplier);

// ---- what a gun handler shows at a ray's hit, whatever the row's receivers did ----

// Gives the hit particles the colour of the surface under the hit: the struck texel (alpha
// 0.75) of a mesh collider's renderer's main texture, at the hit's texture coordinate times
// the material's texture scale; `fallback` for any other kind of collider; unchanged for a
// mesh collider without a renderer or texture. Then scales them to 2 + gunDamage / 50.
void TintHitParticles(ParticleSystem& ps, const RaycastHit& hit, Color fallback, int gunDamage);
// Puts a bullet hole at the hit, its forward along the normal, scaled 1 + gunDamage / 50, and
// sticks it to what was hit (the body's transform when it has one) keeping its world pose.
void PlaceBulletMark(Transform& decal, const RaycastHit& hit, int gunDamage);

class HitRoutes {
public:
    // True when the receiver was there and took the hit.
    using Handler = std::function<bool(const Hit&)>;

    // The game's rules, with the body receivers on their rows.
    HitRoutes();

    // The current engine context's table.
    static HitRoutes& Get();

    // The row a hit from `source` on `target` takes; the source's catch-all when nothing else
    // matches. Rows stay where they are for the life of the table.
    const HitRow& Find(HitSource source, const GameObject& target) const;
    // The row of exactly this source and key, or null.
    const HitRow* Row(HitSource source, const HitKey& key) const;

    // A rule for a new kind of object; a row of the same source and key gets the new rule
    // and keeps its receivers.
    void AddRow(const HitRow& row);

    // Registers `receiver` on the row of `key` for `source`. False, with one logged error,
    // when there is no such row (add the rule first).
    bool Receive(HitSource source, const HitKey& key, std::string_view receiver, Handler handler);
    // The same, ahead of the row's other receivers (a sleeping car wakes before the blast
    // throws its body).
    bool ReceiveFirst(HitSource source, const HitKey& key, std::string_view receiver, Handler handler);
    // A component T on the receiver object takes the hit: fn(T&, const Hit&). Objects
    // without a T are left alone: a door zone whose parent has no car component only blinks.
    // Registered under the type's name.
    template <class T, class F>
    bool Receive(HitSource source, const HitKey& key, F fn) {
        return Receive(source, key, typeid(T).name(), [fn](const Hit& h) {
            T* t = h.receiver ? h.receiver->gameObject()->template GetComponent<T>() : nullptr;
            if (!t) return false;
            std::invoke(fn, *t, h);
            return true;
        });
    }
    bool Forget(HitSource source, const HitKey& key, std::string_view receiver);
    std::vector<std::string> Receivers(HitSource source, const HitKey& key) const;

    // Points `hit.receiver` at the transform `row.up` parents above `hit.target` and hands the
    // hit to every receiver of the row in registration order; the number that took it. When
    // that parent does not exist nobody is called. Receivers may register others meanwhile.
    int Deliver(const HitRow& row, Hit hit) const;

private:
    struct Receiver {
        std::string name;
        Handler fn;
    };
    struct Entry {
        HitRow row;
        std::vector<Receiver> receivers;
    };
    Entry* FindEntry(HitSource source, const HitKey& key);
    const Entry* FindEntry(HitSource source, const HitKey& key) const;
    void RegisterBodies();

    std::deque<Entry> entries_;  // a deque, so rows never move once added
};
