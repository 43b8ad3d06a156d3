// The car camera's cost on the city's streets: one chase step (the ground probe, the look
// frame and the view test against the centre district's colliders) with the saloon parked on
// the avenue, and a whole 0.02 s frame of the driving saloon with and without the rig
// following it (chase, speedometer feed and the frame's effects). Time is per call.

#include <benchmark/benchmark.h>

#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/Saloon.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kStep = 0.02f;

struct Street {
    Engine engine;
    Engine::Scope scope{engine};
    GameObject* car = nullptr;
    ChaseRig::Rig rig;

    explicit Street(bool withRig) {
        Debug::SetEcho(false);
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        CityDistricts::Build(CityDistricts::District::Centre);
        car = Saloon::Build({3.f, 0.8f, -400.f}, 0.f);
        rig = ChaseRig::Build();
        for (int i = 0; i < 25; ++i) engine.Step(kStep);
        if (withRig) {
            rig.control->SetTargets(car->transform(), nullptr);
            rig.root->SetActive(true);
        }
        for (int i = 0; i < 50; ++i) engine.Step(kStep);
    }
    ~Street() { Debug::SetEcho(true); }
};

void BM_ChaseStep(benchmark::State& state) {
    Street s(true);
    for (auto _ : state) s.rig.control->ChaseStep();
}

void BM_DrivingFrame(benchmark::State& state) {
    Street s(state.range(0) != 0);
    VehicleParent* vp = s.car->GetComponent<VehicleParent>();
    for (auto _ : state) {
        vp->SetAccel(vp->localVelocity.z < 12.f ? 0.6f : 0.f);
        s.engine.Step(kStep);
    }
    state.counters["rig"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_ChaseStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
