#pragma once

// A menu for trying cars out in a test scene: spawns a chosen car at the spawn point with the
// car camera on it and the menu's driving toggles applied (automatic shifting, driving
// assists, stunt mode), sends chase cars after it, and shows the car's speed, gear, engine
// and boost meters, stunt score and steering mode each frame.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class CameraControl;
class GameObject;
class Image;
class Motor;
class Prefab;
class PropertyToggleSetter;
class StuntDetect;
class Text;
class Transform;
class Transmission;
class VehicleParent;

class VehicleMenu final : public Behaviour {
public:
    static constexpr float kMph = 2.23694f;  // miles per hour in one metre per second
    // The flip control's settings the toggles give.
    static constexpr Vector3 kStuntFlipPower{10.f, 10.f, -10.f};
    static constexpr Vector3 kAssistRotationCorrection{5.f, 1.f, 10.f};

    Ref<CameraControl> cam;          // the car camera that follows the spawned car
    Ref<Transform> spawnPoint;
    Vector3 spawnRot{0.f, 0.f, 1.f};  // the direction a spawned car faces
    std::vector<const Prefab*> vehicles;
    const Prefab* chaseVehicle = nullptr;        // a chase car with an AI driver
    const Prefab* chaseVehicleDamage = nullptr;  // the same that dents
    float chaseCarSpawnTime = 0.f;   // seconds since a chase car came, counted down from 1
    Ref<GameObject> newVehicle;      // the car spawned last
    Ref<GameObject> chaseCar;        // the chase car spawned last

    bool autoShift = true;
    bool assist = true;
    bool stuntMode = false;

    Ref<Text> speedText;
    Ref<Text> gearText;
    Ref<Image> rpmMeter;    // filled by the engine's pitch, 0..1
    Ref<Image> boostMeter;  // filled by the boost reserve
    Ref<Text> stuntText;
    Ref<Text> propertySetterText;

    // Replaces the spawned car with entry `vehicle` of `vehicles`.
    void SpawnVehicle(int vehicle);
    // A chase car at the spawn point (10 m behind it while the spawned car still stands there)
    // with the spawned car as its AI driver's target.
    void SpawnChaseVehicle();
    void SpawnChaseVehicleDamage();

    // The toggles: each takes effect on the car out now and every car spawned after.
    void SetAutoShift(bool on);
    void SetAssist(bool on);
    void SetStuntMode(bool on);
    // Applies the toggles to the spawned car.
    void ApplyToggles();

    // The readouts' texts.
    static std::string SpeedText(float metresPerSecond);  // "27 MPH"
    static std::string GearText(const Transmission* t);   // "Gear: R", "Gear: N", "Gear: 3", "Ratio: 0.45"
    static std::string ScoreText(float score);            // "Score: 120"
    static std::string SteeringText(int preset);          // "Normal Steering", "Crab Steering", "Skid Steering"

    static void Declare(Declarations<VehicleMenu>& d);

protected:
    void Update() override;

private:
    void SpawnChase(const Prefab* chase);
    void ShowReadouts();

    Ref<VehicleParent> vp_;
    Ref<Transmission> trans_;
    Ref<Motor> motor_;
    Ref<PropertyToggleSetter> setter_;
    Ref<StuntDetect> stunt_;
};
