/*
 * Builds the car the vehicle tests drive and the stage it stands on. BuildTestCar turns a
 * TestCarShape into a tree of root, body, suspensions, wheels, rims and tires, and hands back a
 * TestCar of plain pointers into it. VehicleFixture adds the physics step, the ground and the log
 * capture; its Car only forwards to BuildTestCar, which also works where no fixture is at hand,
 * such as in a prefab's builder.
 */
#pragma once

// A fresh engine per test, one 0.02 s physics step per frame, a ground plane, and a small
// four-wheeled test car: a box body with a sprung wheel at each corner (no looks), its root
// and, when asked, a steering control on the front pair. Every log line is kept.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "vehicles/DriveForce.h"
#include "vehicles/SteeringControl.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

// These pointers do not own anything. Index 0 is front left, 1 front right, 2 rear left and 3 rear
// right, the same in sus and wheels; steering stays null unless the shape asks for it.
struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    VehicleParent* vp = nullptr;
    std::array<Suspension*, 4> sus{};
    std::array<Wheel*, 4> wheels{};
    SteeringControl* steering = nullptr;
};

// Tests fill this with designated initializers such as {.pos = ..., .yaw = ...}, which must follow
// the order of declaration, so moving a field can break them.
struct TestCarShape {
    Vector3 pos{0, 1, 0};
    float yaw = 0.f;
    float mass = 1000.f;
    float suspensionDistance = 0.3f;
    float springForce = 8.f;
    float springDampening = 0.5f;
    float radius = 0.3f;
    bool hardColliders = true;
    bool steering = false;
    int groups = 0;  // wheel-check groups: the wheels dealt round them in order
    float wheelDetach = Mathf::Infinity;  // crash damage that knocks a wheel off
};

// The test car on its own, for fixtures of other areas (the director drives it too).
inline TestCar BuildTestCar(const TestCarShape& shape = {}) {
    TestCar c;
    c.root = GameObject::Create("Test Car");
    c.root->transform()->SetPositionAndRotation(shape.pos, Quaternion::Euler(0, shape.yaw, 0));
    c.rb = c.root->AddComponent<Rigidbody>([&](Rigidbody& r) { r.SetMass(shape.mass); });
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(c.root->transform(), false);
    // The box is 0.4 m high and centred 0.3 m up, so it spans 0.1 to 0.5 m above the root and
    // rides clear of the ground.
    body->transform()->SetLocalPosition({0, 0.3f, 0});
    body->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 0.4f, 4.f}); });
    // The order matters: steering takes entries 0 and 1 as the front pair, and the wheel groups
    // are dealt in this order.
    const std::array<Vector3, 4> corners = {Vector3(-0.8f, 0, 1.3f), Vector3(0.8f, 0, 1.3f), Vector3(-0.8f, 0, -1.3f),
                                            Vector3(0.8f, 0, -1.3f)};
    for (int i = 0; i < 4; ++i) {
        GameObject* s = GameObject::Create("Suspension " + std::to_string(i));
        s->transform()->SetParent(c.root->transform(), false);
        s->transform()->SetLocalPosition(corners[i]);
        // The two sides are mirrored, with each suspension's local z axis lying along the car's x
        // axis.
        s->transform()->SetLocalEulerAngles({0, corners[i].x > 0 ? 90.f : -90.f, 0});
        s->AddComponent<DriveForce>();
        c.sus[i] = s->AddComponent<Suspension>([&](Suspension& su) {
            su.suspensionDistance = shape.suspensionDistance;
            su.springForce = shape.springForce;
            su.springDampening = shape.springDampening;
            su.brakeForce = 0.3f;
            su.steerRangeMin = -30.f;
            su.steerRangeMax = 30.f;
            su.generateHardCollider = shape.hardColliders;
        });
        GameObject* w = GameObject::Create("Wheel " + std::to_string(i));
        w->transform()->SetParent(s->transform(), false);
        // The wheel starts at full droop. With the default 0.3 m distance and 0.3 m radius the
        // tire's lowest point is 0.6 m below the root, so a root at y = 0.6 just touches ground at
        // 0.
        w->transform()->SetLocalPosition({0, -shape.suspensionDistance, 0});
        w->AddComponent<DriveForce>();
        GameObject* rim = GameObject::Create("Rim");
        rim->transform()->SetParent(w->transform(), false);
        GameObject::Create("Tire")->transform()->SetParent(rim->transform(), false);
        c.wheels[i] = w->AddComponent<Wheel>([&](Wheel& wh) {
            wh.tireRadius = shape.radius;
            wh.rimRadius = shape.radius * 0.65f;
            wh.tireWidth = 0.2f;
            wh.rimWidth = 0.18f;
            wh.generateHardCollider = shape.hardColliders;
            wh.detachForce = shape.wheelDetach;
            // A straight line from (0, 0) to (0.2, 5), so an input of 0.1 gives 2.5; both
            // directions grip alike.
            wh.forwardFrictionCurve = AnimationCurve::Linear(0, 0, 0.2f, 5.f);
            wh.sidewaysFrictionCurve = AnimationCurve::Linear(0, 0, 0.2f, 5.f);
        });
        // Linked afterwards, because the wheel is a child of the suspension and so is made second.
        c.sus[i]->wheel = c.wheels[i];
    }
    if (shape.steering) {
        GameObject* column = GameObject::Create("Steering Wheel");
        column->transform()->SetParent(c.root->transform(), false);
        c.steering = column->AddComponent<SteeringControl>([&](SteeringControl& s) {
            s.steeredWheels = {c.sus[0], c.sus[1]};
        });
    }
    // Added after the loop, since it copies the wheel pointers made there.
    c.vp = c.root->AddComponent<VehicleParent>([&](VehicleParent& v) {
        for (Wheel* w : c.wheels) v.wheels.push_back(w);
        v.wheelGroups.resize(shape.groups);
        // The test on groups also keeps i % 0 from being evaluated. Two groups get wheels 0 and 2
        // (left side) and 1 and 3 (right side); three get 0 and 3, then 1, then 2.
        for (int i = 0; i < 4 && shape.groups > 0; ++i) v.wheelGroups[i % shape.groups].wheels.push_back(c.wheels[i]);
    });
    return c;
}

class VehicleFixture : public EngineFixture {
protected:
    static constexpr float kStep = 0.02f;

    // Done in the constructor, so a derived fixture that overrides SetUp without calling the base
    // still gets the step and the log. The handler drops the log type, so Logged matches errors
    // and plain lines alike.
    VehicleFixture() {
        Time::SetFixedDeltaTime(kStep);
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }

    // The frame time equals the fixed step, which gives one physics step a frame at normal time
    // scale; call Step(n, 0.f) for frames without physics.
    void StepFixed(int n = 1) { Step(n, kStep); }

    GameObject* Ground(float top = 0.f) {
        GameObject* go = GameObject::Create("Ground");
        // top is the height of the surface: the box is 1 m thick, so its centre sits half a metre
        // lower. The default spans y = -1 to 0.
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
        return go;
    }

    TestCar Car(const TestCarShape& shape = {}) { return BuildTestCar(shape); }

    // Compares whole lines, so part of a message does not match.
    bool Logged(const std::string& line) const {
        for (const std::string& l : logs) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> logs;
};
