#pragma once

// Developer scenes for trying the vehicle set out (`korvath --scene NAME`); the game's own
// flow never opens them.
//   "Vehicle Test"       a test lot with the vehicle menu (a few garage cars, chase cars
//                        with and without crash damage, the driving toggles and readouts),
//                        the debug resets on every car, a frame counter and the spare
//                        camera rigs behind a camera button
//   "Plane Pad Test"     a small plane on its own script over an airfield, flown with the
//                        on-screen pad and a speed slider
//   "Tail Gate Preview"  the world with the player walking up to the police car park's tail
//                        gate (shut at first, folded down about five seconds in)

#include "engine/math/Vector3.h"

class GameObject;
class Prefab;
class VehicleMenu;

namespace VehicleTestScene {

inline constexpr int kIndex = 3;
inline constexpr const char* kName = "Vehicle Test";
inline constexpr int kPlaneIndex = 4;
inline constexpr const char* kPlaneName = "Plane Pad Test";
inline constexpr int kGateIndex = 5;
inline constexpr const char* kGateName = "Tail Gate Preview";

// Where the menu's cars come, and the way they face: a long straight runs east from here.
inline constexpr Vector3 kSpawn{0.f, 1.f, 0.f};
inline constexpr Vector3 kSpawnDir{1.f, 0.f, 0.f};

struct MenuCar {
    const char* label;
    int garageId;
};
// The cars on the menu, in its order.
inline constexpr MenuCar kCars[] = {
    {"Saloon", 0}, {"Supercar", 6}, {"Kart", 9}, {"Muscle Car", 11}, {"Tank", 54},
};

// The menu's templates: the garage car driven from the keyboard, with the debug resets.
const Prefab* CarTemplate(int menuIndex);
// The chase cars: a compact driven by FollowAI, one that shrugs off crashes and one that dents.
const Prefab* ChaseTemplate(bool dents);

// Builds the vehicle test scene into the active scene; returns its menu.
VehicleMenu* Build();
void BuildPlane();
void BuildGatePreview();

void Register();

}  // namespace VehicleTestScene
