// Crash damage cost: one contact event (two points, the default) on a car whose body is one
// 4,056-vertex grid box and whose collision is two convex grid-box hulls, at three impact
// speeds (a small reach touches few vertices; a hard hit moves most of the front); then the
// same event on the fitted saloon (about twenty dentable pieces, two hulls, loose panels and
// glass). Reports milliseconds per event in the Time column: the damage step for each point,
// writing back the meshes (normals, bounds) and handing the hulls back to the physics. The
// hull rebuild itself happens in the next physics step and is timed separately.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <tuple>
#include <vector>

#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/math/Quaternion.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kStep = 0.02f;

struct Bed {
    Engine engine;
    Engine::Scope scope{engine};
    GameObject* car = nullptr;
    VehicleDamage* damage = nullptr;
    BoxCollider* wall = nullptr;

    Bed() {
        Debug::SetEcho(false);
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
    }

    // A head-on hit on the front of the car at `speed`, two points a little apart.
    Collision Hit(float speed, float frontZ, float y) const {
        Collision c;
        c.collider = wall;
        c.relativeVelocity = car->transform()->TransformDirection({0, 0, -speed});
        const Vector3 n = c.relativeVelocity.normalized();
        for (float x : {-0.4f, 0.4f}) c.contacts.push_back({car->transform()->TransformPoint({x, y, frontZ}), n, 0.f, nullptr, wall});
        return c;
    }
};

void RunEvents(benchmark::State& state, Bed& bed, const Collision& hit) {
    bed.engine.Step(kStep);
    for (auto _ : state) {
        state.PauseTiming();
        bed.damage->Repair();
        bed.damage->hitTime = 0.f;
        state.ResumeTiming();
        bed.damage->OnCollisionEnter(hit);
    }
}

void BM_ContactEventGridBody(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    Bed bed;
    bed.car = GameObject::Create("Car");
    bed.car->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(1200.f); });
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(bed.car->transform(), false);
    auto mesh = Primitives::GridBox({1.8f, 0.6f, 4.5f}, 25);
    auto* filter = body->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    body->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.SetSharedMaterial(std::make_shared<Material>()); });
    std::vector<Ref<MeshCollider>> hulls;
    for (auto [name, size, y] : {std::tuple{"Body Hull", Vector3(1.8f, 0.6f, 4.5f), 0.f},
                                 std::tuple{"Cabin Hull", Vector3(1.5f, 0.45f, 2.2f), 0.5f}}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(bed.car->transform(), false);
        go->transform()->SetLocalPosition({0, y, 0});
        hulls.push_back(CollisionMesh::AddMeshCollider(*go, *Primitives::GridBox(size, 5), true));
    }
    bed.car->AddComponent<VehicleParent>();
    bed.damage = bed.car->AddComponent<VehicleDamage>([&](VehicleDamage& d) {
        d.deformMeshes = {filter};
        d.deformColliders = hulls;
    });
    state.counters["vertices"] = static_cast<double>(mesh->vertexCount());
    RunEvents(state, bed, bed.Hit(speed, 2.25f, 0.1f));
}
BENCHMARK(BM_ContactEventGridBody)->Arg(5)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ContactEventSaloon(benchmark::State& state) {
    const float speed = static_cast<float>(state.range(0));
    Bed bed;
    bed.car = Fleet::Build(0, {0, 0.7f, 0}, 0.f);
    bed.damage = bed.car->GetComponent<VehicleDamage>();
    int vertices = 0;
    for (const Ref<MeshFilter>& f : bed.damage->deformMeshes) vertices += f->sharedMeshView()->vertexCount();
    state.counters["vertices"] = vertices;
    state.counters["meshes"] = static_cast<double>(bed.damage->deformMeshes.size());
    RunEvents(state, bed, bed.Hit(speed, 2.25f, 0.f));
}
BENCHMARK(BM_ContactEventSaloon)->Arg(20)->Unit(benchmark::kMillisecond);

// A whole frame of the saloon at rest, without (0) and with (1) both hulls handed back just
// before it: the difference is the hull rebuild.
void BM_HullRebuildStep(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    Bed bed;
    bed.car = Fleet::Build(0, {0, 0.7f, 0}, 0.f);
    bed.damage = bed.car->GetComponent<VehicleDamage>();
    bed.engine.Step(kStep);
    for (auto _ : state) {
        state.PauseTiming();
        if (rebuild) bed.damage->Repair();  // hands the hulls back too: the next step rebuilds them
        state.ResumeTiming();
        bed.engine.Step(kStep);
    }
}
BENCHMARK(BM_HullRebuildStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pile-up: twenty fitted cars of ten kinds in a ring, all driven at 15 m/s into the middle,
// three seconds of physics. Arg 1 with damage, Arg 0 the same cars made immune (the contact
// gate returns at once): the difference is what the dents, loose panels and glass cost a
// frame. Reports milliseconds per 0.02 s frame, the slowest frame, cars dented, panels
// knocked loose and errors logged.
void BM_PileUp(benchmark::State& state) {
    const bool damage = state.range(0) != 0;
    constexpr int kCars = 20, kFrames = 150;
    double worst = 0;  // the slowest single frame, ms
    double events = 0,  // cars left dented
            errors = 0, loose = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bed = std::make_unique<Bed>();
        int logged = 0;
        const auto sub = Debug::messageReceived().Add([&](const std::string&, LogType t) {
            if (t == LogType::Error) ++logged;
        });
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
        std::vector<VehicleDamage*> cars;
        for (int i = 0; i < kCars; ++i) {
            const float yaw = 360.f * static_cast<float>(i) / kCars;
            const Quaternion facing = Quaternion::Euler(0, yaw + 180.f, 0);
            GameObject* car = Fleet::Build(i % 10, facing * Vector3(0, 0, -16.f) + Vector3(0, 0.8f, 0), yaw + 180.f);
            if (!car) continue;
            VehicleDamage* d = car->GetComponent<VehicleDamage>();
            if (!d) continue;
            if (!damage) d->strength = 1.f;
            if (Rigidbody* rb = car->GetComponent<Rigidbody>()) rb->SetVelocity(car->transform()->forward() * 15.f);
            cars.push_back(d);
        }
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            bed->engine.Step(kStep);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        for (VehicleDamage* d : cars) {
            for (const Ref<Transform>& p : d->displaceParts) {
                const DetachablePart* dp = p ? p->gameObject()->GetComponent<DetachablePart>() : nullptr;
                if (dp && dp->detached) loose += 1;
            }
            const meshVerts* mv = d->meshVertices.empty() ? nullptr : &d->meshVertices[0];
            bool dented = false;
            for (const meshVerts& m : d->meshVertices) dented = dented || m.verts != m.initialVerts;
            (void)mv;
            events += dented ? 1 : 0;
        }
        errors += logged;
        Debug::messageReceived().Remove(sub);
        bed.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = benchmark::Counter(kFrames * runs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["loose_panels"] = loose / runs;
    state.counters["errors"] = errors / runs;
    state.counters["dented_cars"] = events / runs;
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_PileUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
