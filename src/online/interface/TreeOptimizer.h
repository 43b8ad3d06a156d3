#pragma once

// The online menu's weapon rentals, beside MPMenuUI on the menu object: one tile per weapon
// id, whether each weapon is available now (ids 1 and 6 always; the others while a rental
// runs), when each rental runs out, and the countdown label on each rented tile, refreshed
// once a second. A rental that runs out locks the weapon again; the slot that held it falls
// back to its default.
//
// Rentals are stored as "g" + id (1 while rented) and "g" + id + "t" (the expiry, local
// time, ISO 8601; an older culture-formatted value is still read, and one that cannot be
// read counts as expired).
//
// What the scene gives the menu object (MPMenuUI and this, in either order):
// - `trees`: one tile per weapon id, in id order (tile i is weapon i of the rig's Guns); each
//   tile's first child carries an Image with the weapon's picture (the slot pictures and the
//   rings take it from there).
// - `temp`: the holder of a weapon rig, kept switched off: its first child's first child
//   carries the MPShooter whose Guns list every MPWeapon by id (the match's rig will do). At
//   creation it is copied once, hidden for good, and read for names and numbers only: the
//   copy never wakes, so neither it nor its weapons ever run as a live shooter.
// - `Laalpatti`: the countdown label template (may be switched off); its first child carries
//   the Text. Copies go under the tiles with the template's own local layout, switched on.
// - On MPMenuUI: the three slot pictures (each one's parent is its slot button), gunDetails,
//   gunSelect, the six gunTexts, gunRing and viewRing.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class MPMenuUI;
class MPShooter;
class MPWeapon;
class Text;
class Transform;

class TreeOptimizer final : public Behaviour {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    static constexpr int kAlwaysPrimary = 1, kAlwaysSecondary = 6, kDefaultGrenade = 2;
    static constexpr float kTimerPeriod = 1.f;  // seconds between countdown refreshes
    static constexpr int kAlwaysAvailableDays = 3;  // ids 1 and 6 are renewed this far at every start

    std::vector<Ref<Transform>> trees;  // one tile per weapon id; its first child shows the picture
    std::vector<bool> treeStates;       // the weapon is available now
    std::vector<TimePoint> timeStamps;  // rental expiries
    Ref<GameObject> temp;               // the weapon rig's holder; after creation a hidden copy of the rig
    Ref<GameObject> Laalpatti;          // the label template; its first child carries the text
    Ref<MPShooter> trunk;               // the rig copy whose Guns give each weapon's data
    Ref<MPMenuUI> mpm;                  // the menu on this object
    std::vector<Ref<Text>> texts;       // the countdown text of each rented tile
    std::vector<Ref<GameObject>> labels;  // the label placed on each tile (ids 1 and 6 too)

    void InitTrees();
    void SpawnTimer(int id);
    // Every second (by name): the countdowns, and rentals that ran out while the menu is open.
    void UpdateTimers();

    // Weapon `id` of the rig copy, or null (no rig, an id out of range).
    MPWeapon* WeaponAt(int id) const;
    // Weapon `id` is available now (false for an id without a tile).
    bool IsAvailable(int id) const;
    // The rental of weapon `id` starts now and runs `minutes`: "g" + id = 1, its expiry
    // stored and kept, the weapon available. The countdown label is SpawnTimer's.
    void Rent(int id, float minutes);

    // Loadout slots as the menu numbers them: 0 primary, 1 secondary, 2 grenade.
    static constexpr int kSlots = 3;
    // The slot's default weapon: 1, 6, 2.
    static int SlotDefault(int slot);
    // The weapon equipped in the slot: ProgressManager's, or the stored one without it.
    static int EquippedIn(int slot);
    // Equips weapon `id` in the slot: ProgressManager and "PGUN", "SGUN" or "MPNADE".
    static void StoreEquipped(int slot, int id);

    // "g" + id and "g" + id + "t".
    static std::string StateKey(int id);
    static std::string ExpiryKey(int id);
    // The stored expiry of weapon `id`, or none when it is missing or cannot be read.
    static std::optional<TimePoint> ReadExpiry(int id);
    static void WriteExpiry(int id, TimePoint expiry);
    // An expiry as stored: ISO 8601 with the local offset ("2026-12-28T19:52:44+01:00"), or
    // the older form of the device's culture ("12/28/2026 7:52:44 PM", "28/12/2026 19:52:44",
    // "28.12.2026 19:52:44", "2026/12/28 19:52:44"), local time. None when it cannot be read.
    static std::optional<TimePoint> ParseExpiry(std::string_view text);
    static std::string FormatExpiry(TimePoint expiry);
    // What is left, as two-digit hours, minutes and seconds (days dropped): "02:05:09".
    static std::string Countdown(Clock::duration left);
    // Now, as the rentals count it; a test may move it.
    static TimePoint Now();
    // Holds Now() at `now` for the whole process (none: the system clock again). For tests.
    static void SetClock(std::optional<TimePoint> now);

    static void Declare(Declarations<TreeOptimizer>& d);

protected:
    void Awake() override;
    // Links the menu when it was added after this list.
    void Start() override;

private:
    MPMenuUI* Menu();
    // The weapon's rental ran out while the menu is open: its label goes, and the slot that
    // holds it takes that slot's default.
    void Expire(int id);
    // Puts a fresh label on tile `id` (the one already there goes) and returns its text.
    Text* PlaceLabel(int id);
};
