#include "activities/StuntDetect.h"

// Sections: set-up and the step; drifts; jumps; flips; paying and nitro; the stunt text.

#include <cmath>
#include <cstdlib>

#include "activities/StuntManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "vehicles/Motor.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleParent.h"

namespace {
constexpr float kDriftSlide = 5.f;      // m/s sideways that keeps a drift going
constexpr float kDejaVuDistance = 30.f; // metres of drift before the drift music mode
}  // namespace

void StuntDetect::Declare(Declarations<StuntDetect>& d) { d.Method("ResetScore", &StuntDetect::ResetScore); }

// --- Set-up and the step ------------------------------------------------------------------

void StuntDetect::Awake() {
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    vp = gameObject()->GetComponent<VehicleParent>();
}

// A jump is measured from where the detector last saw the car on the ground. Switched on in
// the air (stunt mode mid-jump, a car dropped in), that would be wherever it was switched off
// last, or the world's origin: start the measure here instead.
void StuntDetect::OnEnable() {
    if (const Transform* t = tr.get()) jumpStart = t->position();
    jumpDist = 0.f;
    jumpTime = 0.f;
}

void StuntDetect::ResetScore() {
    score = 0.f;
    driftScore = 0.f;
    stunts.clear();
    // The completed list names flips of the dropped ones; kept, it would hide the same flips
    // from the text the next time the car flies.
    doneStunts.clear();
}

void StuntDetect::FixedUpdate() {
    const VehicleParent* car = vp.get();
    if (!car || !rb) return;
    const bool crashing = car->crashing;

    if (detectDrift && !crashing) {
        DetectDrift();
    } else {
        drifting = false;
        driftDist = 0.f;
        driftScore = 0.f;
        driftString.clear();
    }

    if (detectJump && !crashing) {
        DetectJump();
    } else {
        jumpDist = 0.f;
        jumpTime = 0.f;
        jumpString.clear();
    }

    if (detectFlips && !crashing) {
        DetectFlips();
    } else {
        stunts.clear();
        doneStunts.clear();
        flipString.clear();
    }

    if (crashing) {
        stuntString = "Crashed";
    } else {
        stuntString = driftString + jumpString;
        if (!jumpString.empty() && !flipString.empty()) stuntString += " + ";
        stuntString += flipString;
    }
}

// --- Drifts -------------------------------------------------------------------------------

// A drift lasts while the car slides faster than 5 m/s sideways, and through a grace after
// that; it ends at once when every wheel leaves the ground, and is paid when it ends.
void StuntDetect::DetectDrift() {
    const VehicleParent& car = *vp.get();
    const float k = TimeMaster::inverseFixedTimeFactor();
    const float scale = Time::timeScale();
    const float slide = std::fabs(car.localVelocity.x);

    if (car.groundedWheels == 0) {
        endDriftTime = 0.f;
    } else if (slide > kDriftSlide) {
        endDriftTime = StuntManager::driftConnectDelayStatic();
    } else {
        endDriftTime = Mathf::Max(0.f, endDriftTime - scale * k);
    }
    drifting = endDriftTime > 0.f;

    if (drifting) {
        driftScore += StuntManager::driftScoreRateStatic() * slide * scale * k;
        driftDist += car.velMag * Time::fixedDeltaTime();
        driftString = "Drift: " + WholeNumber(driftDist) + " m";
        if (driftDist > kDejaVuDistance) dejaVu = true;
        AddBoost(StuntManager::driftBoostAddStatic() * slide * scale * 0.0002f * k, true);
        return;
    }

    score += driftScore;
    if (driftScore > 0.f) Pay();
    driftDist = 0.f;
    driftScore = 0.f;
    dejaVu = false;
    driftString.clear();
}

// --- Jumps --------------------------------------------------------------------------------

// On the ground the take-off point follows the car; in the air distance and time grow; the
// first step back on a wheel pays (distance + time) × the jump rate.
void StuntDetect::DetectJump() {
    const VehicleParent& car = *vp.get();
    const float k = TimeMaster::inverseFixedTimeFactor();
    const float scale = Time::timeScale();
    const Vector3 at = tr->position();

    if (car.groundedWheels > 0) {
        const float jumped = jumpDist + jumpTime;
        score += jumped * StuntManager::jumpScoreRateStatic();
        if (jumpDist > 0.f) Pay();
        // The landing's nitro; the slider catches up at the next change.
        AddBoost(jumped * StuntManager::jumpBoostAddStatic() * scale * 0.01f * k, false);
        jumpStart = at;
        jumpDist = 0.f;
        jumpTime = 0.f;
        jumpString.clear();
        return;
    }

    jumpDist = Vector3::Distance(jumpStart, at);
    jumpTime += Time::fixedDeltaTime();
    jumpString = "Jump: " + WholeNumber(jumpDist) + " m";
    AddBoost(StuntManager::jumpBoostAddStatic() * scale * 0.01f * k, true);
}

// --- Flips --------------------------------------------------------------------------------

void StuntDetect::DetectFlips() {
    if (vp->groundedWheels == 0) {
        Collect();
    } else {
        PayFlips();
    }
}

bool StuntDetect::AxisPasses(const Stunt& s) const {
    return Vector3::Dot(vp->localAngularVel.normalized(), s.rotationAxis) >= s.precision;
}

void StuntDetect::Collect() {
    for (const Stunt& def : StuntManager::stuntsStatic()) {
        if (!AxisPasses(def)) continue;
        bool started = false;
        for (const Stunt& s : stunts) started = started || s.name == def.name;
        if (!started) stunts.push_back(Stunt::StartFrom(def));
    }

    const float turn = rb->angularVelocity().magnitude() * Time::fixedDeltaTime();
    for (Stunt& flip : stunts) {
        if (AxisPasses(flip)) flip.progress += turn;
        bool done = false;
        for (Stunt& d : doneStunts) {
            if (d.name != flip.name) continue;
            done = true;
            d.progress = flip.progress;  // the text counts the turns as they are now
        }
        if (!done && flip.Degrees() >= flip.angleThreshold) doneStunts.push_back(flip);
    }

    flipString.clear();
    for (const Stunt& d : doneStunts) {
        if (!flipString.empty()) flipString += " + ";
        flipString += d.name;
        const int turns = d.CompletedTurns();
        if (turns >= 2) flipString += " x" + std::to_string(turns);
    }
}

void StuntDetect::PayFlips() {
    for (const Stunt& flip : stunts) {
        const float degrees = flip.Degrees();
        score += degrees * flip.scoreRate * static_cast<float>(flip.CompletedTurns()) * flip.multiplier;
        Pay();
        AddBoost(flip.multiplier * flip.boostAdd * degrees * 0.01f, true);
    }
    stunts.clear();
    doneStunts.clear();
    flipString.clear();
}

// --- Paying and nitro ---------------------------------------------------------------------

// The single-player HUD pays. In a match there is none (and nothing there pays stunts), so
// the score is dropped; the stunt text, `drifting` and `dejaVu` go on for the match's HUD and
// car camera.
void StuntDetect::Pay() {
    if (UIManager* hud = UIManager::Instance()) hud->UpdateScore("Score: " + WholeNumber(score), score);
    score = 0.f;
}

void StuntDetect::AddBoost(float amount, bool showOnSlider) {
    Motor* m = engine.get();
    if (!m) return;
    // The motor keeps its reserve within its tank each step anyway; clamped here too so the
    // bar and the reserve agree even under the unlimited-nitro cheat, which stops that clamp.
    m->boost = Mathf::Clamp(m->boost + amount, 0.f, m->maxBoost);
    if (!showOnSlider) return;
    UIManager* hud = UIManager::Instance();
    if (Slider* bar = hud ? hud->nosSlider.get() : nullptr) bar->SetValue(m->boost);
}

// --- The stunt text -----------------------------------------------------------------------

std::string StuntDetect::WholeNumber(float v) {
    const long long n = std::llround(static_cast<double>(v));
    std::string digits = std::to_string(std::llabs(n));
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}
