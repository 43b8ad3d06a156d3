#pragma once

// The fleet's models: every drivable car kind of the world with its body, wheels, tuning and
// the places the game layer needs (the driver's seat, which also places the first-person
// mount at the seated driver's eyes; how far the driver steps out; the chase camera's offsets). The garage's colour and tuning variants and
// the phone's order templates are built from these (Fleet.h).

#include "content/vehicles/CarAssists.h"
#include "content/vehicles/Saloon.h"

class GameObject;
class MobileInputGet;

namespace FleetLooks {

enum class Kind {
    Saloon, SportsCar, Truck, Kart,
    DriftCar, Lambo, RampTruck, Hypercar, RaceKart, Quad, MuscleCar, TimeCar, Formula, Chair,
    MonsterTruck, Sleigh, DuneBuggy, TukTuk, CyberTruck, Cart, Tank,
    Motorbike, Bicycle, Segway, Skate, HoverTimeCar, HoverSleigh,
    Count
};

struct Model {
    Saloon::Variant variant;
    Color paint;              // the body colour a colour variant swaps for its own
    Vector3 seat;             // the driver's hips, root space
    bool straddle = false;    // astride a saddle (quad), else seated
    float exitDist = 2.f;     // metres to the left the driver steps out
    float cameraDistance = 0.f, cameraHeight = 0.f;  // chase-camera offsets from the saloon's
    bool jumps = true;        // has a jump (a back wheel that must touch the ground)
    Vector3 halfSize{0.9f, 0.7f, 2.3f};  // of the body, for the door zone and lining up
    // Anything the kind adds once the car and its input bridge stand (the chair's lean, the
    // tank's track steering); may be null.
    void (*finish)(GameObject* car, MobileInputGet* input) = nullptr;
    // Which tuning of the driving assists and air control it carries.
    CarAssists::Kind assist = CarAssists::Kind::Car;
    // Builds a car that is not of the wheeled family (the hover cars); null: Saloon's builder.
    GameObject* (*build)(const Saloon::Variant& v, Vector3 pos, float yaw) = nullptr;
};

const Model& Get(Kind kind);

// The tank's body, wheels and track steering live in Tank.cpp.
Model TankModel();
// The chair's lean animator (its "Lean" bool tips the seat back) lives in Chair.cpp.
Model ChairModel();

}  // namespace FleetLooks
