#pragma once

// The scene's taxi job, reached as GameManager.crazyTaxi; its enabled flag switches the job
// on. While the player drives a taxi (VehicleParent.crazyTaxi), riders wait at rider spawn
// points and turn to face it; stopping beside one boards it (the car's TaxiFx runs the ride).
//
// Occupied points: each waiting rider stands at exactly one spawn point and is a child of
// it, and `activatedPoints` holds exactly those points. Placing a rider adds its point,
// moving one frees the old point and takes the new one, boarding or removing frees it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Prefab;
class Rigidbody;
class TaxiFx;
class Transform;
class VehicleParent;

class CrazyTaxi final : public Behaviour {
public:
    static constexpr int kStartRiders = 10;         // riders placed when a taxi is entered
    static constexpr int kSpawnDraws = 16;          // failed draws before "Could not spawn"
    static constexpr float kNearBody = 400.f;       // m from the on-foot body a rider may wait
    static constexpr float kCarClearance = 10.f;    // m: no rider appears this near the taxi
    static constexpr float kBoardReach = 7.f;       // m from the taxi a rider boards
    static constexpr float kBoardSpeed = 1.f;       // m/s: the taxi must be slower to board
    static constexpr float kFaceReach = 40.f;       // m: riders this near turn to the taxi
    static constexpr float kFaceRate = 5.f;         // turn fraction per second
    static constexpr int kStoryGoal = 8;            // the story goal of the taxi rides
    static constexpr int kStoryStreak = 3;          // paid rides in a row that finish it
    static constexpr int kStoryStepDone = 8;        // the giver's step once it is finished

    std::vector<Ref<Transform>> RiderSpawnPoints;  // where riders wait; also the destinations
    std::vector<Ref<Transform>> currentRiders;     // the waiting riders (their root objects)
    std::vector<Ref<Transform>> activatedPoints;   // the points a rider waits at
    // A waiting rider: its first child is the model that turns to the taxi, and that model's
    // first child carries the rider's RiderRandomiser.
    const Prefab* rider = nullptr;
    Ref<Rigidbody> taxiRB;  // the body of the taxi being driven
    int streak = 0;         // paid rides in a row

    void SpawnRiders();      // ten riders on ten different points
    void RemoveRiders();     // every waiting rider destroyed, every point freed
    void SpawnOneRider();    // one new rider after a ride, then BringRidersNear
    void BringRidersNear();  // riders farther than 400 m from the body moved near it
    // Draws the destination among all spawn points, moves the world waypoint there, shows
    // it and returns its position (the origin when there is no point).
    Vector3 ShowTaxiDestination();

    static void Declare(Declarations<CrazyTaxi>& d);

protected:
    void Update() override;

private:
    // The car being driven (GameManager.carToDrive's VehicleParent), or null.
    static VehicleParent* DrivenCar();
    static TaxiFx* DrivenTaxiFx();
    bool Occupied(const Transform* point) const;
    void PlaceRider(Transform* point);
    void FreePoint(const Transform* point);
    bool Board();  // the first rider in reach of a slow taxi boards; true when one did
    void FaceTaxi(float dt);
};
