// Physics speed: 500 boxes dropped in stacks and left to settle (steps per second over the
// first three seconds, while they tumble), 10,000 rays cast through a small city of 2,000
// static boxes (rays per second), 20 eleven-bone ragdolls falling onto each other (steps per
// second), and a character controller walking the city's streets (moves per second).

#include <benchmark/benchmark.h>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 150;
constexpr int kRays = 10000;
constexpr int kRagdolls = 20;
constexpr int kMoves = 2000;

void StaticBox(Vector3 pos, Vector3 size) {
    GameObject* go = GameObject::Create("Static");
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
}

// 20 stacks of 25 boxes, slightly offset so they topple into each other.
void DropBoxes() {
    StaticBox({0, -0.5f, 0}, {200, 1, 200});
    for (int stack = 0; stack < 20; ++stack) {
        const float x = (stack % 5) * 1.5f;
        const float z = (stack / 5) * 1.5f;
        for (int level = 0; level < 25; ++level) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition({x + (level % 2) * 0.1f, 0.5f + level * 1.02f, z});
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>();
        }
    }
}

// A 40 x 50 grid of buildings, 4 to 30 m tall, on 12 m blocks.
void BuildCity() {
    StaticBox({0, -0.5f, 0}, {1000, 1, 1000});
    Random::InitState(7);
    for (int i = 0; i < 1999; ++i) {
        const float h = Random::Range(4.f, 30.f);
        const float x = (i % 40) * 12.f - 240.f;
        const float z = (i / 40) * 12.f - 300.f;
        StaticBox({x, h * 0.5f, z}, {Random::Range(5.f, 9.f), h, Random::Range(5.f, 9.f)});
    }
}

// Steps a fresh scene that `build` sets up kSettleSteps times; only the steps are timed.
template <class Build>
void TimeSettling(benchmark::State& state, Build build) {
    Debug::SetEcho(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Engine::Scope scope(*engine);
        Time::SetFixedDeltaTime(kStep);
        build();
        state.ResumeTiming();
        for (int i = 0; i < kSettleSteps; ++i) engine->Step(kStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["steps/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSettleSteps, benchmark::Counter::kIsRate);
}

void BM_BoxesSettling(benchmark::State& state) {
    TimeSettling(state, DropBoxes);
}
BENCHMARK(BM_BoxesSettling)->Unit(benchmark::kMillisecond);

void BM_RaycastsThroughCity(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildCity();
    engine.Step(kStep);
    Random::InitState(11);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kRays; ++i) {
        const Vector3 from{Random::Range(-250.f, 250.f), Random::Range(1.f, 40.f),
                           Random::Range(-310.f, 310.f)};
        const Vector3 dir{Random::Range(-1.f, 1.f), Random::Range(-0.6f, 0.2f),
                          Random::Range(-1.f, 1.f)};
        rays.emplace_back(from, dir);
    }
    int hits = 0;
    for (auto _ : state) {
        for (const auto& [from, dir] : rays) hits += Physics::Raycast(from, dir, 200.f).has_value();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaycastsThroughCity)->Unit(benchmark::kMillisecond);

// A person's bones as capsules: hips, spine, head, two upper and lower arms and legs, each
// tied to its parent by a character joint.
void Ragdoll(Vector3 at) {
    struct Bone {
        Vector3 offset;  // from the hips
        float length;
        int direction;  // capsule axis
        int parent;     // -1: none
    };
    static constexpr Bone kBones[] = {
        {{0, 0, 0}, 0.3f, 0, -1},           {{0, 0.35f, 0}, 0.4f, 1, 0},
        {{0, 0.75f, 0}, 0.25f, 1, 1},       {{-0.35f, 0.5f, 0}, 0.3f, 0, 1},
        {{-0.65f, 0.5f, 0}, 0.3f, 0, 3},    {{0.35f, 0.5f, 0}, 0.3f, 0, 1},
        {{0.65f, 0.5f, 0}, 0.3f, 0, 5},     {{-0.12f, -0.3f, 0}, 0.45f, 1, 0},
        {{-0.12f, -0.75f, 0}, 0.45f, 1, 7}, {{0.12f, -0.3f, 0}, 0.45f, 1, 0},
        {{0.12f, -0.75f, 0}, 0.45f, 1, 9},
    };
    std::vector<Rigidbody*> bodies;
    for (const Bone& b : kBones) {
        GameObject* go = GameObject::Create("Bone");
        go->transform()->SetPosition(at + b.offset);
        go->AddComponent<CapsuleCollider>([&b](CapsuleCollider& c) {
            c.SetDirection(b.direction);
            c.SetHeight(b.length);
            c.SetRadius(0.08f);
        });
        auto* body = go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(5.f); });
        if (b.parent >= 0) {
            Rigidbody* parent = bodies[static_cast<std::size_t>(b.parent)];
            go->AddComponent<CharacterJoint>(
                [parent](CharacterJoint& j) { j.connectedBody = parent; });
        }
        bodies.push_back(body);
    }
}

void BM_RagdollsFalling(benchmark::State& state) {
    TimeSettling(state, [] {
        StaticBox({0, -0.5f, 0}, {100, 1, 100});
        for (int i = 0; i < kRagdolls; ++i)
            Ragdoll({(i % 4) * 0.4f, 2.f + i * 1.2f, (i / 4) * 0.4f});
    });
}
BENCHMARK(BM_RagdollsFalling)->Unit(benchmark::kMillisecond);

void BM_ControllerWalkingTheCity(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildCity();
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({-246, 0.1f, -306});  // a street corner
    auto* cc = walker->AddComponent<CharacterController>([](CharacterController& c) {
        c.SetCenter({0, 1, 0});
    });
    engine.Step(kStep);
    Random::InitState(5);
    int sides = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i) {
            // Wanders, turning now and then, running into buildings on the way.
            const float yaw = Random::Range(0.f, 360.f);
            const Vector3 dir = Quaternion::Euler(0, yaw, 0) * Vector3::forward;
            for (int k = 0; k < 10; ++k) {
                sides +=
                    HasAny(cc->Move(dir * 0.12f + Vector3::down * 0.2f), CollisionFlags::Sides);
            }
            i += 9;
        }
    }
    benchmark::DoNotOptimize(sides);
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMoves,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ControllerWalkingTheCity)->Unit(benchmark::kMillisecond);

}  // namespace
