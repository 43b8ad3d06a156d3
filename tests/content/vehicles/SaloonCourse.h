#pragma once

// Two saloons on a wide floor, for runs that drive one of them and compare every step: the
// running engine gets the vehicles' globals, the fixed step and the floor, the first saloon
// stands at the origin facing +z and the second where the row puts it.

#include <vector>

#include "content/vehicles/Saloon.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "vehicles/DriveForce.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleParent.h"

struct SaloonCourse {
    GameObject* car = nullptr;
    GameObject* other = nullptr;  // the second saloon
    GameObject* crate = nullptr;  // a loose box a row may throw
    std::vector<DriveForce*> drives;  // the first saloon's
    VehicleParent* vp = nullptr;      // the first saloon's

    static SaloonCourse Build(float step, Vector3 otherAt, float otherYaw) {
        Debug::SetEcho(false);
        Time::SetFixedDeltaTime(step);
        VehicleGlobals::Build(true);
        GameObject* floor = GameObject::Create("Ground");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
        SaloonCourse s;
        s.car = Saloon::Build({0, 0.8f, 0}, 0.f, {.drivetrain = false});
        s.other = Saloon::Build(otherAt, otherYaw, {.drivetrain = false});
        s.vp = s.car->GetComponent<VehicleParent>();
        for (Suspension* sus : s.car->GetComponentsInChildren<Suspension>())
            s.drives.push_back(sus->gameObject()->GetComponent<DriveForce>());
        return s;
    }

    // The first saloon's drive: every driven wheel at `rpm` with `torque`.
    void Drive(float rpm, float torque) {
        for (DriveForce* d : drives) {
            d->rpm = rpm;
            d->torque = torque;
        }
    }
};
