#pragma once

// A fresh engine per test with the small navigation scenes the tests walk on: a floor with a
// wall and a doorway, two floors joined by a ramp. Bakes skip the cache unless a test asks;
// the data folder is a temporary one of the test's own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"

class NavFixture : public EngineFixture {
public:
    static constexpr float kFrame = 1.f / 30.f;
    // The mesh lies within a voxel height (0.1 m by default) above the collider tops.
    static constexpr float kSurface = 0.15f;

    NavFixture() {
        dataDir_ = TempPath(std::string("korvath-nav-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        Application::SetPersistentDataPath(dataDir_);
    }
    ~NavFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    static GameObject* Box(const std::string& name, Vector3 center, Vector3 size, Vector3 euler = {}) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPositionAndRotation(center, Quaternion::Euler(euler));
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    // A 20 m square floor (top at y = 0) cut across at z = 0 by a 3 m wall with a 2 m doorway
    // at x = -1..1.
    static void FloorWithDoorway() {
        Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        Box("WallLeft", {-5.5f, 1.5f, 0}, {9, 3, 0.4f});
        Box("WallRight", {5.5f, 1.5f, 0}, {9, 3, 0.4f});
    }

    // A lower floor (x -10..0, top y = 0), an upper floor (x 10..20, top y = rise) and a ramp
    // of length 10 between them.
    static void TwoFloorsAndRamp(float rise) {
        Box("Lower", {-5, -0.1f, 0}, {10, 0.2f, 8});
        Box("Upper", {15, rise - 0.1f, 0}, {10, 0.2f, 8});
        const float angle = std::atan2(rise, 10.f) * 57.29578f;
        const float length = std::sqrt(100.f + rise * rise);
        // A positive roll lifts the +x end.
        Box("Ramp", {5, rise * 0.5f - 0.1f, 0}, {length + 0.1f, 0.2f, 8}, {0, 0, angle});
    }

protected:
    // Bakes the active scene and adds it, without the cache.
    NavMeshSurface* Bake(NavMeshBuildSettings settings = {}) {
        GameObject* g = GameObject::Create("NavSurface");
        auto* s = g->AddComponent<NavMeshSurface>([&](NavMeshSurface& n) {
            n.settings = settings;
            n.useCache = false;
        });
        Step(1, kFrame);  // Start bakes
        return s;
    }

    static NavMeshAgent* Agent(const std::string& name, Vector3 at, float speed = 3.5f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<NavMeshAgent>([&](NavMeshAgent& a) { a.speed = speed; });
    }

    // Steps until `done` or `seconds` of frames have run; true when done.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step(1, kFrame);
        }
        return done();
    }

    std::filesystem::path dataDir_;
};
