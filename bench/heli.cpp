// The player helicopter's cost over the city centre: a whole 0.02 s frame with the
// helicopter flying through its camera rig (flight model, both rotors with their trigger
// discs, the engine sound, the second weapons and the follow), against the same frame with
// the helicopter parked on the ground, engine off, and with no helicopter at all. Time is
// per frame; argument 0 none, 1 parked, 2 flying.

#include <benchmark/benchmark.h>

#include "content/vehicles/Helicopter.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"

namespace {

constexpr float kStep = 0.02f;

struct Flight {
    Engine engine;
    Engine::Scope scope{engine};
    HeliController* heli = nullptr;

    explicit Flight(int mode) {
        const bool flying = mode == 2;
        Debug::SetEcho(false);
        AudioSystem::Get().UseSilent();
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        CityDistricts::Build(CityDistricts::District::Centre);
        if (mode == 0) {
            for (int i = 0; i < 50; ++i) engine.Step(kStep);
            return;
        }
        GameObject* h = Helicopter::Build({3.f, flying ? 60.f : 0.2f, -400.f}, 0.f);
        heli = h->GetComponent<HeliController>();
        CameraSmoothFollow* rig = Helicopter::CameraRig();
        if (flying) {
            heli->EnableControls = true;
            heli->CurEngineForce = 0.9f * heli->MaxEngineForce;
            rig->target = heli->camTarget;
            rig->gameObject()->SetActive(true);
        }
        for (int i = 0; i < 50; ++i) engine.Step(kStep);
    }
    ~Flight() { Debug::SetEcho(true); }
};

void BM_HeliFrame(benchmark::State& state) {
    Flight f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (state.range(0) == 2) {
            VirtualInput::SetAxis("Vertical2", f.heli->transform()->position().y < 60.f ? 1.f : 0.f);
            VirtualInput::SetAxis("Vertical3", 0.3f);
        }
        f.engine.Step(kStep);
    }
    state.counters["mode"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_HeliFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
