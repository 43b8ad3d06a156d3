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

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class MPMenuUI;
class MPShooter;
class Text;
class Transform;

class TreeOptimizer final : public Behaviour {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    static constexpr int kAlwaysPrimary = 1, kAlwaysSecondary = 6, kDefaultGrenade = 2;

    std::vector<Ref<Transform>> trees;  // one tile per weapon id; its first child shows the picture
    std::vector<bool> treeStates;       // the weapon is available now
    std::vector<TimePoint> timeStamps;  // rental expiries
    Ref<GameObject> temp;               // the weapon rig's holder; after creation a hidden copy of the rig
    Ref<GameObject> Laalpatti;          // the label template; its first child carries the text
    Ref<MPShooter> trunk;               // the rig copy whose Guns give each weapon's data
    Ref<MPMenuUI> mpm;                  // the menu on this object
    std::vector<Ref<Text>> texts;       // the countdown text of each rented tile

    void InitTrees();
    void SpawnTimer(int id);
    // Every second (by name): the countdowns, and rentals that ran out while the menu is open.
    void UpdateTimers();

    // "g" + id and "g" + id + "t".
    static std::string StateKey(int id);
    static std::string ExpiryKey(int id);
    // The stored expiry of weapon `id`, or none when it is missing or cannot be read.
    static std::optional<TimePoint> ReadExpiry(int id);
    static void WriteExpiry(int id, TimePoint expiry);
    // What is left, as two-digit hours, minutes and seconds (days dropped): "02:05:09".
    static std::string Countdown(Clock::duration left);
    // Now, as the rentals count it; a test may move it.
    static TimePoint Now();

    static void Declare(Declarations<TreeOptimizer>& d);

protected:
    void Awake() override;
};
