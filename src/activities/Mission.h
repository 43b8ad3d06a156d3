#pragma once

// The story's mission giver: a character in the world with a trigger volume around him. He
// holds the saved story step (`currDlg`, 0 to 8, saved as "STRY"), one conversation per step
// and what each step puts into the world. A visit (the player walking into his trigger) arms
// the current step and opens its conversation in the dialogue camera; a visit while wanted
// only asks the player to lose the police first.
//
// Sources: Mission.cpp (visits, arming the steps, their completions, the bobbing props).

#include <string>
#include <vector>

#include "activities/Dialogue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animator;
class Collider;
class GameObject;
class RaceManager;
class Renderer;
class Transform;

class Mission final : public Behaviour {
public:
    // What one visit while wanted says: this, then one star per wanted level.
    static constexpr const char* kReduceWanted = "Reduce Wanted Level ";
    static constexpr const char* kStar = "\xE2\x98\x85";  // ★
    static constexpr const char* kMissionComplete = "Mission Complete!";

    Ref<Animator> TalkerAnim;  // the giver's animated body: "Talk1".."Talk4" and "Idle"
    int currDlg = 0;           // the story step 0..8, also the conversation shown; saved as "STRY"
    int missionMoney = 3000;   // what step 3 costs, Vrel Bucks
    Ref<Transform> camtarget;  // where the dialogue camera looks
    std::vector<Ref<RaceManager>> races;  // the story races; only 0 is run
    std::vector<Dialogue> AllDialogues;   // one conversation per step, by currDlg
    // Step 0: the car to deliver (its VehicleParent.carToDeliver set) and the step's other
    // objects; its first child goes off at delivery.
    Ref<GameObject> carMission;
    Ref<GameObject> objectCollectMission;   // step 2: the three "CLT" collectibles
    Ref<GameObject> batteryCollectMission;  // step 4: the battery ("CLT")
    // Step 5: a trigger volume named "GANG" with a box collider; its children are the gang
    // (gang 420).
    Ref<GameObject> gangMission1;
    Ref<Renderer> jailNumber;  // step 6: what the phone's photo must show
    bool checkMoney = false;   // step 3 is armed: the next visit pays
    std::vector<Ref<Transform>> devices;  // 4 props that bob and spin during goals 3 and 5
    std::vector<Vector3> dy;              // their start positions, taken at creation
    float fy = 0.f;                       // the bobbing phase, seconds

    // Arms the step given by currDlg. Called by the giver's trigger only.
    void CheckMission();
    void CheckForMoney();  // "CheckForMoney", 1 s after step 3's first visit
    void SpawnCarDeliveryMission();
    // Pays for step 3: false (nothing changes) below `money`, else deducted, the step and
    // the goal one on and "Mission Complete!".
    bool TakeMoney(int money);
    void CarDelivered();
    void StartRace(int raceId);
    void EndRace();
    void GiveReward();  // "GiveReward", 3 s after the race: 500
    void ObjectsCollected();

    static void Declare(Declarations<Mission>& d);

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};
