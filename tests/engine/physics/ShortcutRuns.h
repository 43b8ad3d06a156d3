#pragma once

// Runs a small scene twice, in fresh engines, once with the physics shortcuts on and once
// with them off (PhysicsWorld::SetShortcuts), one fixed step a frame, and compares the two
// step by step: Bullet's digest (boxes, leaves, stages, the order of the broadphase's lists
// and pairs, where its clean-up stands) with every watched pose bit for bit, and every
// callback the logs heard.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

struct ShortcutScene {
    std::vector<Transform*> watched;
    std::vector<ContactLog*> logs;
    std::function<void(int)> act;  // before each step
};

struct ShortcutRun {
    std::vector<std::uint64_t> digests;  // broadphase and poses, one per step
    std::vector<std::vector<std::string>> heard;
    int kept = 0;     // boxes kept, over every step
    long spared = 0;  // fixed-set searches spared
    long scans = 0;   // full syncs that went only below the writes
};

// A fixed box, and a crate (a body on such a box's shape) whose callbacks are logged and whose
// pose is watched by the scene `s` (anything with `logs` and `watched`).
inline GameObject* FixedBox(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
    return go;
}

template <class Scene>
GameObject* LoggedCrate(const std::string& name, Vector3 pos, Scene& s) {
    GameObject* go = FixedBox(name, pos, {0.8f, 0.8f, 0.8f});
    go->AddComponent<Rigidbody>();
    s.logs.push_back(go->AddComponent<ContactLog>());
    s.watched.push_back(go->transform());
    return go;
}

inline ShortcutRun RunScene(const std::function<ShortcutScene()>& build, bool shortcuts,
                            int steps) {
    Engine e;
    Engine::Scope scope(e);
    Time::SetFixedDeltaTime(0.02f);
    PhysicsWorld::Get().SetShortcuts(shortcuts);
    ShortcutScene s = build();
    ShortcutRun run;
    for (int i = 0; i < steps; ++i) {
        if (s.act) s.act(i);
        e.Step(0.02f);
        std::uint64_t h = PhysicsWorld::Get().Digest();
        for (Transform* t : s.watched) {
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                h = (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
        }
        run.digests.push_back(h);
        run.kept += PhysicsWorld::Get().keptBoxes();
    }
    for (ContactLog* log : s.logs) run.heard.push_back(log->lines);
    run.spared = PhysicsWorld::Get().sparedSearches();
    run.scans = PhysicsWorld::Get().scansSpared();
    e.DestroyAllObjects();
    return run;
}

inline void ExpectSameSteps(const ShortcutRun& with, const ShortcutRun& without) {
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (std::size_t i = 0; i < with.digests.size(); ++i)
        ASSERT_EQ(with.digests[i], without.digests[i]) << "first difference after step " << i;
    EXPECT_EQ(with.heard, without.heard);
}
