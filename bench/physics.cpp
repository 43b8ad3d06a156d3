// Physics speed beside raw Bullet: each workload is built from one description and run, in
// alternating rounds, through the engine (whole engine steps: sync, step, contacts and the
// frame around them) and through the same scene written on Bullet alone (bench/raw), and the
// medians and their ratio are printed. The workloads: 500 boxes dropped in stacks and left to
// settle (150 steps, with how many are still awake at the end), 10,000 rays cast through a
// small city of 2,000 static boxes (nearest hit), and 20 eleven-bone ragdolls falling onto
// each other. The pile is also left for 30 s on both sides, printing how many bodies are
// still awake every 2.5 s. A character controller walking the city's streets is timed for the
// engine alone (moves per second): Bullet has no controller of the same rules to hold it against.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "RawBullet.h"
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
constexpr int kRounds = 15;

using RawBullet::Box;
using RawBullet::Capsule;
using RawBullet::Ray;

Box MakeBox(Vector3 pos, Vector3 size, float mass) { return {{pos.x, pos.y, pos.z}, {size.x, size.y, size.z}, mass}; }

// 20 stacks of 25 boxes, slightly offset so they topple into each other, on a 200 m floor.
std::vector<Box> BoxesWorkload() {
    std::vector<Box> boxes{MakeBox({0, -0.5f, 0}, {200, 1, 200}, 0)};
    for (int stack = 0; stack < 20; ++stack) {
        const float x = (stack % 5) * 1.5f;
        const float z = (stack / 5) * 1.5f;
        for (int level = 0; level < 25; ++level) {
            boxes.push_back(MakeBox({x + (level % 2) * 0.1f, 0.5f + level * 1.02f, z}, {1, 1, 1}, 1));
        }
    }
    return boxes;
}

// A 40 x 50 grid of buildings, 4 to 30 m tall, on 12 m blocks.
std::vector<Box> CityWorkload() {
    std::vector<Box> boxes{MakeBox({0, -0.5f, 0}, {1000, 1, 1000}, 0)};
    Random::InitState(7);
    for (int i = 0; i < 1999; ++i) {
        const float h = Random::Range(4.f, 30.f);
        const float x = (i % 40) * 12.f - 240.f;
        const float z = (i / 40) * 12.f - 300.f;
        const float w = Random::Range(5.f, 9.f);
        boxes.push_back(MakeBox({x, h * 0.5f, z}, {w, h, Random::Range(5.f, 9.f)}, 0));
    }
    return boxes;
}

// 200 m rays from random points of the city in random, mostly downward, directions.
std::vector<Ray> RaysWorkload() {
    Random::InitState(11);
    std::vector<Ray> rays;
    for (int i = 0; i < kRays; ++i) {
        const Vector3 from{Random::Range(-250.f, 250.f), Random::Range(1.f, 40.f), Random::Range(-310.f, 310.f)};
        const Vector3 dir =
            Vector3{Random::Range(-1.f, 1.f), Random::Range(-0.6f, 0.2f), Random::Range(-1.f, 1.f)}.normalized();
        const Vector3 to = from + dir * 200.f;
        rays.push_back({{from.x, from.y, from.z}, {to.x, to.y, to.z}});
    }
    return rays;
}

// A person's bones as capsules: hips, spine, head, two upper and lower arms and legs, each
// tied to its parent by a joint at its own centre; 20 of them dropped onto each other.
std::vector<Capsule> RagdollsWorkload() {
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
    std::vector<Capsule> out;
    for (int i = 0; i < kRagdolls; ++i) {
        const Vector3 at{(i % 4) * 0.4f, 2.f + i * 1.2f, (i / 4) * 0.4f};
        const int first = static_cast<int>(out.size());
        for (const Bone& b : kBones) {
            const Vector3 p = at + b.offset;
            // The capsule's length is its whole height, ends included, as the engine's is.
            out.push_back({{p.x, p.y, p.z}, 0.08f, std::max(b.length - 0.16f, 0.f), b.direction,
                           b.parent < 0 ? -1 : first + b.parent});
        }
    }
    return out;
}

// The engine's side: the same descriptions as game objects.
void BuildBoxes(const std::vector<Box>& boxes) {
    for (const Box& b : boxes) {
        GameObject* go = GameObject::Create(b.mass > 0 ? "Box" : "Static");
        go->transform()->SetPosition({b.position[0], b.position[1], b.position[2]});
        const Vector3 size{b.size[0], b.size[1], b.size[2]};
        go->AddComponent<BoxCollider>([size](BoxCollider& c) { c.SetSize(size); });
        if (b.mass > 0) go->AddComponent<Rigidbody>([&b](Rigidbody& r) { r.SetMass(b.mass); });
    }
}

void BuildRagdolls(const std::vector<Capsule>& capsules) {
    std::vector<Rigidbody*> bodies;
    for (const Capsule& c : capsules) {
        GameObject* go = GameObject::Create("Bone");
        go->transform()->SetPosition({c.position[0], c.position[1], c.position[2]});
        go->AddComponent<CapsuleCollider>([&c](CapsuleCollider& cc) {
            cc.SetDirection(c.axis);
            cc.SetHeight(c.height + 2 * c.radius);
            cc.SetRadius(c.radius);
        });
        auto* body = go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(5.f); });
        if (c.parent >= 0) {
            Rigidbody* parent = bodies[static_cast<std::size_t>(c.parent)];
            go->AddComponent<CharacterJoint>([parent](CharacterJoint& j) { j.connectedBody = parent; });
        }
        bodies.push_back(body);
    }
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int AwakeBodies() {
    int awake = 0;
    for (Rigidbody* r : Object::FindObjectsOfType<Rigidbody>()) awake += !r->IsSleeping();
    return awake;
}

// Engine steps of a fresh scene `build` sets up; seconds spent stepping and bodies awake after.
template <class Build>
RawBullet::Result EngineSteps(Build build) {
    auto engine = std::make_unique<Engine>();
    Engine::Scope scope(*engine);
    Time::SetFixedDeltaTime(kStep);
    build();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSettleSteps; ++i) engine->Step(kStep);
    RawBullet::Result r;
    r.seconds = Since(start);
    r.count = AwakeBodies();
    return r;
}

// Runs the two sides in alternating rounds (the engine first in odd rounds) and reports the
// medians per step (or per ray) and the ratio.
template <class EngineRun, class RawRun>
void Compare(benchmark::State& state, const char* what, const char* unit, double perRound, EngineRun engineRun,
             RawRun rawRun) {
    Debug::SetEcho(false);
    std::vector<double> engineTimes, rawTimes;
    int engineCount = 0, rawCount = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bool engineFirst = round % 2 == 0;
            RawBullet::Result e, r;
            if (engineFirst) e = engineRun();
            r = rawRun();
            if (!engineFirst) e = engineRun();
            engineTimes.push_back(e.seconds);
            rawTimes.push_back(r.seconds);
            engineCount = e.count;
            rawCount = r.count;
        }
    }
    const double engine = Median(engineTimes) / perRound * 1e6, raw = Median(rawTimes) / perRound * 1e6;
    state.counters["engine_us"] = engine;
    state.counters["raw_us"] = raw;
    state.counters["ratio"] = raw > 0 ? engine / raw : 0;
    std::printf("physics: %s: engine %.2f us %s, raw Bullet %.2f us, %.2fx (median of %d alternating rounds; "
                "%d vs %d %s)\n",
                what, engine, unit, raw, raw > 0 ? engine / raw : 0, kRounds, engineCount, rawCount,
                std::string_view(what) == "rays" ? "hits" : "bodies awake at the end");
}

void BM_BoxesBesideRawBullet(benchmark::State& state) {
    const auto boxes = BoxesWorkload();
    Compare(state, "500 boxes", "per step", kSettleSteps,
            [&] { return EngineSteps([&] { BuildBoxes(boxes); }); },
            [&] { return RawBullet::Step(boxes, {}, kSettleSteps, kStep); });
}
BENCHMARK(BM_BoxesBesideRawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same pile left for 30 s: how many bodies each side still has awake every 2.5 s. A
// settled pile should fall asleep on both sides, and then costs next to nothing a step.
void BM_PileFallingAsleep(benchmark::State& state) {
    Debug::SetEcho(false);
    const auto boxes = BoxesWorkload();
    constexpr int kSteps = 1500, kEvery = 125;
    std::vector<int> engineCounts, rawCounts;
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        Engine::Scope scope(*engine);
        Time::SetFixedDeltaTime(kStep);
        BuildBoxes(boxes);
        engineCounts.clear();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= kSteps; ++i) {
            engine->Step(kStep);
            if (i % kEvery == 0) engineCounts.push_back(AwakeBodies());
        }
        engineSeconds = Since(start);
        rawCounts = RawBullet::AwakeOverTime(boxes, kSteps, kStep, kEvery, &rawSeconds);
    }
    std::printf("physics: 500 boxes awake every %.1f s over %.0f s (a step on average: engine %.0f us, "
                "raw Bullet %.0f us):\n",
                kEvery * kStep, kSteps * kStep, engineSeconds / kSteps * 1e6, rawSeconds / kSteps * 1e6);
    for (std::size_t i = 0; i < engineCounts.size() && i < rawCounts.size(); ++i) {
        std::printf("  %5.1f s  engine %3d  raw Bullet %3d\n", (i + 1) * kEvery * kStep, engineCounts[i], rawCounts[i]);
    }
    state.counters["engine_awake"] = engineCounts.empty() ? 0 : engineCounts.back();
    state.counters["raw_awake"] = rawCounts.empty() ? 0 : rawCounts.back();
}
BENCHMARK(BM_PileFallingAsleep)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RaysBesideRawBullet(benchmark::State& state) {
    const auto city = CityWorkload();
    const auto rays = RaysWorkload();
    Engine engine;
    Engine::Scope scope(engine);
    BuildBoxes(city);
    engine.Step(kStep);
    auto engineCast = [&] {
        const auto start = std::chrono::steady_clock::now();
        RawBullet::Result r;
        for (const Ray& ray : rays) {
            const Vector3 from{ray.from[0], ray.from[1], ray.from[2]}, to{ray.to[0], ray.to[1], ray.to[2]};
            r.count += Physics::Raycast(from, (to - from).normalized(), 200.f).has_value();
        }
        r.seconds = Since(start);
        return r;
    };
    Compare(state, "rays", "per ray", kRays, engineCast, [&] { return RawBullet::Cast(city, rays); });
}
BENCHMARK(BM_RaysBesideRawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RagdollsBesideRawBullet(benchmark::State& state) {
    const std::vector<Box> floor{MakeBox({0, -0.5f, 0}, {100, 1, 100}, 0)};
    const auto capsules = RagdollsWorkload();
    Compare(state, "20 ragdolls", "per step", kSettleSteps,
            [&] { return EngineSteps([&] { BuildBoxes(floor); BuildRagdolls(capsules); }); },
            [&] { return RawBullet::Step(floor, capsules, kSettleSteps, kStep); });
}
BENCHMARK(BM_RagdollsBesideRawBullet)->Unit(benchmark::kMillisecond)->Iterations(1);

void BuildCity() { BuildBoxes(CityWorkload()); }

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
