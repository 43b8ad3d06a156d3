// The aeroplane's cost: a 0.02 s frame of a world with nothing but a flat strip and the plane
// camera, then with the game's plane parked on the strip (its flight model, ground ray and
// the body every frame) and with eight of them; and one flight-model frame of a flown plane
// cruising. Time is per call.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/PlaneRig.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kStep = 0.02f;

struct Airfield {
    Engine engine;
    Engine::Scope scope{engine};
    std::vector<EasyAirplaneControls*> planes;

    explicit Airfield(int count) {
        Debug::SetEcho(false);
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        GameObject* strip = GameObject::Create("Strip");
        strip->SetTag("Ground");
        strip->transform()->SetPosition({0.f, -0.5f, 0.f});
        strip->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2000.f, 1.f, 2000.f}); });
        PlaneRig::Build();
        for (int i = 0; i < count; ++i) {
            GameObject* p = Aeroplane::Build({30.f * static_cast<float>(i), 0.f, 0.f}, 90.f);
            planes.push_back(p->GetComponent<EasyAirplaneControls>());
        }
        for (int i = 0; i < 100; ++i) engine.Step(kStep);
    }
    ~Airfield() { Debug::SetEcho(true); }
};

void BM_AirfieldFrame(benchmark::State& state) {
    Airfield a(static_cast<int>(state.range(0)));
    for (auto _ : state) a.engine.Step(kStep);
    state.counters["planes"] = static_cast<double>(state.range(0));
}

// A plane cruising 200 m up: the whole frame with it in the air, its parts on.
void BM_CruisingFrame(benchmark::State& state) {
    Airfield a(1);
    EasyAirplaneControls* p = a.planes[0];
    p->ActivatePlane(true);
    for (auto _ : state) {
        p->transform()->SetPosition({0.f, 200.f, 0.f});
        p->lastHeight = 200.f;
        p->grounded = false;
        p->throttle = 0.8f;
        p->currentSpeed = 35.f;
        a.engine.Step(kStep);
    }
}

BENCHMARK(BM_AirfieldFrame)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_CruisingFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
