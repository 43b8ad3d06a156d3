// Crash damage cost: one contact event (two points, the default) on a car whose body is one
// 4,056-vertex grid box and whose collision is two convex grid-box hulls, at three impact
// speeds (a small reach touches few vertices; a hard hit moves most of the front); then the
// same event on the fitted saloon (about twenty dentable pieces, two hulls, loose panels and
// glass). Reports milliseconds per event in the Time column: the damage step for each point,
// writing back the meshes (normals, bounds) and handing the hulls back to the physics. The
// hull rebuild itself happens in the next physics step and is timed separately.

#include <benchmark/benchmark.h>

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

}  // namespace
