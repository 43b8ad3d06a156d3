#pragma once

// The world scene's story director, reached through Control (null when the scene has none).
// It holds the current goal (0..12, never saved), counts the pickups of goal 3 and the story
// gang's hostile members, and runs the cut scenes and the final mission. The giver
// (missions[0], a Mission) holds the saved step.
//
// Awake reads the saves: "STRY" into the giver's step (above 0: no intro, the giver shown)
// and "HEROS" 1 (the story is over: every story object destroyed, the second hero's door
// openable). So every field is wired in the AddComponent init, after the objects it names.
//
// Goals: 0 before the first visit (the intro on a new game), 1 deliver the car, 2 the race,
// 3 three collectibles, 4 the money, 5 the battery, 6 the gang, 7 the jail photo, 8 three
// taxi rides, 9 the last talk then the jail cut scene, 10 shake off the police as the second
// hero, 11 go to his house, 12 done.
//
// Sources: MissionControl.cpp (loading, pickups, the gang, the delivery car, the taxi),
// MissionControlCutScenes.cpp (the cut scenes and the final mission).

#include <string>
#include <vector>

#include "activities/Mission.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class GameObject;
class Renderer;
class Transform;

class MissionControl final : public Singleton<MissionControl> {
public:
    static constexpr const char* kCollected = "/3 Collected";  // the goal-3 counter's tail
    static constexpr int kCollectibles = 3;

    // The story controller of the current context, or null.
    static MissionControl* Control() { return Instance(); }

    int currGoal = 0;       // see the table above
    int aliveGangstas = 0;  // story gang members turned hostile and not yet dead
    int pickedUpCount = 0;  // collectibles taken in goal 3
    std::vector<Ref<Mission>> missions;  // 0 is the giver; the others are never used
    Ref<GameObject> CutScene1, CutScene2, CutScene3;  // the intro, the jail, the finale
    Ref<GameObject> cutSceneTrigger;  // the "CutS" volume by the new game's spawn: the intro
    Ref<GameObject> kirilPs;          // shown with the giver, hidden for the jail scene
    Ref<GameObject> prisonMike, jailDoor;
    Ref<GameObject> policeDepLights;  // the police station's alarm lights
    Ref<GameObject> slavMusic;        // the music at the giver, silent for the jail scene
    Ref<GameObject> RichieDoor;       // the second hero's house door
    std::vector<std::string> missionGoals;  // the mission status's text of each goal
    Ref<Renderer> photoObj;  // what a phone photo must show; null when none is wanted
    Ref<Transform> checkPointGate, spinner;  // the race gate and its spinning part
    Ref<Transform> kirilCarLocation;         // where a replacement delivery car stands
    Ref<Transform> richieHouseTrigger;       // the "CutS" volume at the second hero's house

    void CarMissionComplete();  // the car to deliver entered a "Park" volume
    void PickUP();              // a "CLT" collectible was touched
    void GangstaKilled();       // a hostile story gang member died
    void StartCutScene();       // a "CutS" volume, or the end of goal 9's talk
    void EndCutScene();         // "EndCutScene": the cut scene's end, its skip control
    void StartFinalMission();
    void EnablePoliceAlarms();  // "EnablePoliceAlarms"
    void PoliceDefeated();
    void UnlockRichie();

    // Step 7's taxi check: a taxi more than 25 m from the taxi spawn point, or below 30
    // health, or gone, is replaced there by a new one (garage entry 62), which becomes the
    // taxi job's `taxiRB` (CrazyTaxi); the old one stays where it is.
    void ReplaceTaxiIfLost();
    // The delivery car exploded: a new one (garage entry 56) at `kirilCarLocation`, marked
    // as the car to deliver. Returns it, or null when the scene lacks the car or the spot.
    GameObject* ReplaceDeliveryCar();

    static void Declare(Declarations<MissionControl>& d);

protected:
    void Awake() override;

private:
    using Singleton::Instance;

    bool playingCutScene_ = false;  // a cut scene hides the body until its end
};
