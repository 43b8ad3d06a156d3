/*
 * Turns menu calls into a driven test car, then keeps its readouts current. SpawnVehicle stores
 * references to the new car's parts; ApplyToggles and ShowReadouts work through those references
 * instead of searching for most parts again. The toggle flags live in the menu, so they outlast
 * each car: a setter stores its flag and reapplies the whole set, and a spawn ends by applying it
 * too. Chase cars take only their target from the spawned car and leave the stored references
 * alone.
 */
#include "vehicles/VehicleMenu.h"

#include <cmath>
#include <cstdio>

#include "activities/StuntDetect.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "population/FollowAI.h"
#include "vehicles/CameraControl.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/FlipControl.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/Motor.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kChaseSpawnTime = 1.f;
// A chase car called while the followed car still stands on the spawn point comes this far
// behind it instead: two bodies made in one place throw each other about.
constexpr float kChaseClearance = 10.f;

// At zero decimals -0.3 prints as "-0", which holds no other digit, so the text from its second
// character, "0", is returned; -0.6 prints as "-1" and keeps its sign. Text beyond 31 characters
// is cut to fit the buffer.
std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    // "-0" reads oddly on a speedometer.
    if (std::string(buf).find_first_not_of("-0.") == std::string::npos && buf[0] == '-') return buf + 1;
    return buf;
}

}  // namespace

void VehicleMenu::Declare(Declarations<VehicleMenu>& d) {
    d.Method("SpawnVehicle", &VehicleMenu::SpawnVehicle);
    d.Method("SpawnChaseVehicle", &VehicleMenu::SpawnChaseVehicle);
    d.Method("SpawnChaseVehicleDamage", &VehicleMenu::SpawnChaseVehicleDamage);
    d.Method("SetAutoShift", &VehicleMenu::SetAutoShift);
    d.Method("SetAssist", &VehicleMenu::SetAssist);
    d.Method("SetStuntMode", &VehicleMenu::SetStuntMode);
}

// --- Spawning -------------------------------------------------------------------------------

void VehicleMenu::SpawnVehicle(int vehicle) {
    // This check and the spawn point check come before the old car is destroyed, so a refused call
    // leaves the current car and its readouts as they were.
    if (vehicle < 0 || vehicle >= static_cast<int>(vehicles.size()) || !vehicles[vehicle]) {
        Debug::LogErrorF("VehicleMenu: no vehicle ", vehicle, " to spawn");
        return;
    }
    const Transform* at = spawnPoint.get();
    if (!at) {
        Debug::LogError("VehicleMenu: no spawn point");
        return;
    }
    // The old car must be gone before the new one is made, since both may occupy the spawn point.
    if (GameObject* old = newVehicle.get()) DestroyImmediate(old);
    GameObject* car = Instantiate(*vehicles[vehicle], at->position(),
                                  Quaternion::LookRotation(spawnRot, GlobalControl::worldUpDir()));
    newVehicle = car;
    // A part the new car lacks overwrites the old reference with null, so every later use tests
    // for it.
    vp_ = car->GetComponent<VehicleParent>();
    trans_ = car->GetComponentInChildren<Transmission>();
    motor_ = car->GetComponentInChildren<Motor>();
    setter_ = car->GetComponentInChildren<PropertyToggleSetter>();
    stunt_ = car->GetComponent<StuntDetect>();
    if (CameraControl* c = cam.get()) {
        c->target = car->transform();
        c->Initialize();
    }
    ApplyToggles();
}

void VehicleMenu::SpawnChaseVehicle() { SpawnChase(chaseVehicle); }
void VehicleMenu::SpawnChaseVehicleDamage() { SpawnChase(chaseVehicleDamage); }

void VehicleMenu::SpawnChase(const Prefab* chase) {
    const Transform* at = spawnPoint.get();
    if (!chase || !at) {
        Debug::LogError("VehicleMenu: no chase car or spawn point");
        return;
    }
    Vector3 from = at->position();
    if (const GameObject* followed = newVehicle.get();
        followed && Vector3::Distance(followed->transform()->position(), from) < kChaseClearance) {
        // The distance is taken from the spawn point, not from the followed car. With the point at
        // z = 0, spawnRot along +z and the car at z = 4, the chase car starts at z = -10, 14 m
        // behind it. Normalizing keeps the step at 10 m whatever the length of spawnRot.
        from -= spawnRot.normalized() * kChaseClearance;
    }
    GameObject* car = Instantiate(*chase, from, Quaternion::LookRotation(spawnRot, GlobalControl::worldUpDir()));
    // An earlier chase car is not destroyed; this reference just moves to the newest.
    chaseCar = car;
    chaseCarSpawnTime = kChaseSpawnTime;
    if (FollowAI* ai = car->GetComponentInChildren<FollowAI>()) {
        if (GameObject* followed = newVehicle.get()) ai->target = followed->transform();
    }
}

// --- Toggles --------------------------------------------------------------------------------

void VehicleMenu::SetAutoShift(bool on) {
    autoShift = on;
    ApplyToggles();
}

void VehicleMenu::SetAssist(bool on) {
    assist = on;
    ApplyToggles();
}

void VehicleMenu::SetStuntMode(bool on) {
    stuntMode = on;
    ApplyToggles();
}

void VehicleMenu::ApplyToggles() {
    GameObject* car = newVehicle.get();
    if (!car) return;
    VehicleParent* v = vp_.get();
    if (Transmission* t = trans_.get()) {
        t->automatic = autoShift;
        // A continuous transmission reverses on the brake whether it shifts itself or not.
        const bool continuous = dynamic_cast<ContinuousTransmission*>(t) != nullptr;
        // With this false, VehicleParent never starts reversing from the brake, so a manual
        // gearbox has to use its reverse gear.
        if (v) v->brakeIsReverse = autoShift || continuous;
    }
    if (VehicleAssist* va = car->GetComponent<VehicleAssist>()) va->SetEnabled(assist);
    if (FlipControl* flip = car->GetComponent<FlipControl>()) {
        // Flip power and rotation correction are never both set: assist with stunt mode gives the
        // first, assist alone the second, and no assist zeroes both.
        flip->flipPower = stuntMode && assist ? kStuntFlipPower : Vector3::zero;
        flip->rotationCorrection = assist && !stuntMode ? kAssistRotationCorrection : Vector3::zero;
        flip->stopFlip = assist;
    }
}

// --- Readouts -------------------------------------------------------------------------------

std::string VehicleMenu::SpeedText(float metresPerSecond) { return Fixed(metresPerSecond * kMph, 0) + " MPH"; }

std::string VehicleMenu::GearText(const Transmission* t) {
    if (const auto* cvt = dynamic_cast<const ContinuousTransmission*>(t)) return "Ratio: " + Fixed(cvt->currentRatio, 2);
    const auto* box = dynamic_cast<const GearboxTransmission*>(t);
    // A null transmission also ends here, because both casts then give null.
    if (!box || box->currentGear < 0 || box->currentGear >= static_cast<int>(box->gears.size())) return "Gear: N";
    // Gears run reverse → neutral → top, numbered from the one above neutral.
    const float ratio = box->gears[static_cast<size_t>(box->currentGear)].ratio;
    if (ratio < 0.f) return "Gear: R";
    if (ratio == 0.f) return "Gear: N";
    int neutral = -1;
    for (int i = 0; i < box->currentGear; ++i) {
        if (box->gears[static_cast<size_t>(i)].ratio == 0.f) neutral = i;
    }
    // With ratios -3, 0, 3, 2 and currentGear 3, neutral is 1 and the text is "Gear: 2". With no
    // zero ratio below, neutral stays -1 and index 0 reads as gear 1.
    return "Gear: " + std::to_string(box->currentGear - neutral);
}

std::string VehicleMenu::ScoreText(float score) { return "Score: " + Fixed(score, 0); }

std::string VehicleMenu::SteeringText(int preset) {
    switch (preset) {
        case 1: return "Crab Steering";
        case 2: return "Skid Steering";
        default: return "Normal Steering";
    }
}

void VehicleMenu::Update() {
    chaseCarSpawnTime = Mathf::Max(0.f, chaseCarSpawnTime - Time::deltaTime());
    ShowReadouts();
}

void VehicleMenu::ShowReadouts() {
    const VehicleParent* v = vp_.get();
    // Once the car is gone the readouts keep their last values.
    if (!v) return;
    if (Text* t = speedText.get()) t->SetText(SpeedText(v->velMag));
    if (Text* t = gearText.get()) t->SetText(GearText(trans_.get()));
    if (const Motor* m = motor_.get()) {
        if (Image* i = rpmMeter.get()) i->SetFillAmount(Mathf::Clamp01(m->targetPitch));
        // A motor without boost has maxBoost 0; the test avoids dividing by it and shows an empty
        // meter.
        if (Image* i = boostMeter.get()) i->SetFillAmount(m->maxBoost > 0.f ? Mathf::Clamp01(m->boost / m->maxBoost) : 0.f);
    }
    if (Text* t = stuntText.get()) {
        const StuntDetect* s = stunt_.get();
        t->SetText(ScoreText(s ? s->score : 0.f));
    }
    if (Text* t = propertySetterText.get()) {
        const PropertyToggleSetter* s = setter_.get();
        t->SetText(SteeringText(s ? s->currentPreset : 0));
    }
}
