#pragma once

// On each taxi car: the ride. Boarding plays a short shot on the cinematic camera, then the
// destination, fare and countdown; the end of a ride plays the goodbye and pays or fines.
//
// The ride keeps its own destination: only a "Finish" contact at that point ends it as
// arrived, and while it runs the world waypoint is held there, so a map tap or a story call
// moving the shared waypoint moves nothing of the ride. The taxi that started a ride holds
// it (Riding()); when the countdown runs out the HUD ends it on that taxi even when the
// player has left it, quietly (no camera, HUD or music of its own), as a time-out.
//
// Fare: f = distance × 0.06 m⁻¹ truncated; fare 2f; 18 s up to f 18, f s up to 40, then
// 0.8 f s truncated. Paid: fare + 2 × seconds left. Timed out: f fined, streak over.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animation;
class Animator;
class GameObject;

class TaxiFx final : public Behaviour {
public:
    static constexpr float kFarePerMetre = 0.06f;
    static constexpr int kMinSeconds = 18;      // allowed up to f 18
    static constexpr int kFullSecondsUpTo = 40;  // f seconds up to here, then 0.8 f
    static constexpr float kLongRideRate = 0.8f;
    static constexpr float kBoardShot = 2.f;       // s until "EnableCarCam" and "ShowDestination"
    static constexpr float kExitCarCam = 6.6f;     // s from the end of a ride to each call
    static constexpr float kExitBill = 6.7f;
    static constexpr float kExitPassenger = 7.1f;
    static constexpr float kExitNextRider = 8.f;
    static constexpr float kQuietMusic = 0.3f;     // taxi music volume during a shot
    static constexpr float kArriveRadius = 6.f;    // m: a "Finish" trigger this near is the destination
    static constexpr const char* kStreakText = "Fenlo Streak :  ";

    Ref<Animator> passenger;  // the passenger in the taxi, hidden between rides
    Ref<Animator> cam;        // the cinematic camera for boarding and leaving
    Ref<Animator> driver;     // triggers "wave" and "bye"
    Ref<Animation> doorAnim;  // the door opening as the rider leaves
    Ref<GameObject> riderTimer;  // the HUD text showing the ride's countdown
    int currBill = 0;         // the fare of the current ride
    bool rideSuccess = false;  // how the current ride ended

    void PlaySittingAnimation();                 // a rider boards
    void PlayGettingOutAnimation(bool success);  // the ride ends: arrived, or timed out
    void EnableCarCam();     // "EnableCarCam": back to driving
    void ShowDestination();  // "ShowDestination": destination, fare, countdown
    void TakeBill();         // "TakeBill": pay or fine
    void DisablePassenger();  // "DisablePassenger"
    void SpawnNextRider();   // "SpawnNextRider"

    // The ride's fare figures for a destination `distance` m away.
    static int FareUnits(float distance);    // f
    static int SecondsAllowed(int f);
    // A ride runs on this taxi: its destination is set and it has not ended.
    bool riding() const { return riding_; }
    Vector3 destination() const { return destination_; }
    // True when a "Finish" trigger at `at` is this ride's destination.
    bool IsDestination(Vector3 at) const;
    bool PassengerShown() const;
    // The taxi holding the ride running in this context, or null.
    static TaxiFx* Riding();

    static void Declare(Declarations<TaxiFx>& d);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Freeze(bool frozen);
    void SetMusicVolume(float v);
    bool IsDriven() const;  // the player drives this taxi now

    bool riding_ = false;
    bool leftBehind_ = false;  // the ride ended while the player was not in this taxi
    int secondsLeft_ = 0;      // the countdown where the ride ended
    Vector3 destination_;
};
