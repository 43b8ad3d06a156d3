#pragma once

// The story's timed checkpoint race. The giver switches it on after the step-1 talk and
// starts the countdown; 6 s later the player sits in a fresh race car at the start and has
// `raceTime` seconds (plus 3 for each lost attempt, up to 21) to drive through every
// checkpoint. One gate (the story director's `checkPointGate`) moves from checkpoint to
// checkpoint and the waypoint follows it. A win tells the giver; a loss waits for the next
// visit, which starts a new countdown.
//
// The object carries the race music as its own audio source.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class AudioClip;
class GameObject;
class Mission;
class Transform;

class RaceManager final : public Behaviour {
public:
    static constexpr const char* kMissionFailed = " Mission Failed! ";
    static constexpr const char* kSecLeft = " sec left";
    static constexpr const char* kReached = "Reached";
    static constexpr float kCountDown = 6.f;     // s from the countdown to the launch
    static constexpr float kGateRadius = 16.f;   // m from the car to the gate that counts
    static constexpr float kSpinRate = 30.f;     // degrees a second, about the spinner's forward
    static constexpr int kExtraPerLoss = 3;      // s a lost attempt adds ...
    static constexpr int kMaxExtraBeforeAdd = 19;  // ... while extraTime is at most this (so 21)
    static constexpr int kRaceCar = 56;          // garage entry of the race car

    std::vector<Ref<Transform>> checkPoints;  // in driving order
    Ref<Transform> car;           // this attempt's race car; null before the first
    Ref<Transform> startCarPos;   // where (and facing where) the car starts
    int tarPoint = 0;             // the next checkpoint
    int timer = 0;                // seconds left
    int extraTime = 0;            // added by lost attempts; grows only within one load
    int raceTime = 60;            // seconds of the first attempt
    Ref<Mission> myMission;       // told of a win
    Ref<GameObject> CDAnim;       // the 3-2-1 countdown
    std::shared_ptr<AudioClip> gogogo;  // the launch sound
    Ref<GameObject> JumpOutBtn;   // the HUD's jump-out button, hidden while an attempt runs

    // True from the launch until the attempt's end; the gates count only then.
    bool Racing() const { return racing_; }

    void StartCountDown();   // called by the giver after switching the race on
    void StartRace();        // "StartRace", kCountDown after the countdown
    void CheckRaceTime();    // "CheckRaceTime", at the launch and then every second
    void RaceCompleted(bool won);

    static void Declare(Declarations<RaceManager>& d);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    void NewCar();
    void PlaceGate(int index);
    bool racing_ = false;
};
