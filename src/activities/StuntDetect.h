#pragma once

// A car's stunt scorer: each physics step it watches the car for drifts, jumps and flips,
// builds the live stunt text the HUD shows and, when a stunt ends, pays its score through the
// HUD's stunt money and tops up the engine's nitro. Fitted switched off; the director switches
// it on for a taken traffic car and in stunt mode. Rates and flips come from StuntManager.

#include <string>
#include <vector>

#include "activities/Stunt.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Motor;
class Rigidbody;
class Transform;
class VehicleParent;

class StuntDetect final : public Behaviour {
public:
    // After the wheels and the air control have had this step, before the car camera reads
    // `drifting` and `dejaVu`.
    static constexpr int executionOrder = 165;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;

    float score = 0.f;                // waiting to be paid
    std::vector<Stunt> stunts;        // flips in progress, names unique
    std::vector<Stunt> doneStunts;    // those with at least one turn, in the order they got it
    bool drifting = false;
    float driftDist = 0.f;            // metres in the current drift
    float driftScore = 0.f;
    float endDriftTime = 0.f;         // grace left, in 0.01 s of physics time
    float jumpDist = 0.f;             // straight-line metres from the take-off point
    float jumpTime = 0.f;             // seconds in the air
    Vector3 jumpStart;
    bool detectDrift = true, detectJump = true, detectFlips = true;
    bool dejaVu = false;              // the current drift is past 30 m
    std::string driftString, jumpString, flipString;
    std::string stuntString;          // the whole stunt text, read by the HUD
    Ref<Motor> engine;                // nitro is added to its boost; none: no nitro

    // Drops what is not paid yet: the score, the drift's score and every flip in progress.
    void ResetScore();

    void DetectDrift();
    void DetectJump();
    void DetectFlips();

    // A score or distance as the stunt text writes it: rounded, with thousands separators.
    static std::string WholeNumber(float v);

    static void Declare(Declarations<StuntDetect>& d);  // "ResetScore"

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Pay();                   // "Score: N" and the score as stunt money, then score 0
    void AddBoost(float amount, bool showOnSlider);
    bool AxisPasses(const Stunt& s) const;
    void Collect();               // in the air: start, turn and complete flips
    void PayFlips();              // on the ground: one payment per flip
};
