#pragma once

// A small world for the crowd's tests: the director with the player's body at the origin, a
// light pedestrian template (ManAI and a voice, no body), the crowd manager with targets set
// by the test, and stand-in traffic cars that count their explosions.

#include <string>
#include <vector>

#include "../director/DirectorFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Declarations.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "population/AIManager.h"
#include "population/ManAI.h"

// A traffic car of the tests: the root's ExplodeCar, called by name.
class StandInCar final : public Behaviour {
public:
    int explosions = 0;
    void ExplodeCar() { ++explosions; }
    static void Declare(Declarations<StandInCar>& d) { d.Method("ExplodeCar", &StandInCar::ExplodeCar); }
};

class CrowdFixture : public DirectorFixture {
protected:
    static constexpr float kFrame = 0.02f;  // seconds: the crowd's timers fall on frames

    static const Prefab* LightMan() {
        static const Prefab* tpl = Prefab::Register("Test Man", [] {
            GameObject* go = GameObject::Create("Test Man");
            go->SetTag("PPL");
            go->AddComponent<AudioSource>([](AudioSource& s) {
                s.playOnAwake = false;
                s.pitch = 1.2f;  // the template's own voice
            });
            go->AddComponent<ManAI>();
            return go;
        });
        return tpl;
    }

    // The world and the crowd; `targets` are the pedestrian points, `setup` tunes the manager
    // before its start.
    template <class F>
    void BuildCrowd(const std::vector<Vector3>& targets, F setup) {
        Random::InitState(7);
        BuildWorld();
        GameObject* go = GameObject::Create("AIManager");
        crowd = go->AddComponent<AIManager>([&](AIManager& m) {
            m.man = LightMan();
            for (Vector3 p : targets) {
                GameObject* t = GameObject::Create("Man Target");
                t->transform()->SetPosition(p);
                m.manTargets.push_back(t->transform());
            }
            setup(m);
        });
    }
    void BuildCrowd(const std::vector<Vector3>& targets) {
        BuildCrowd(targets, [](AIManager&) {});
    }

    // Runs the crowd's clock for `seconds` with the player held at `at`.
    void Run(float seconds, Vector3 at = Vector3::zero) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            HoldPlayer(at);
            Step(1, kFrame);
        }
    }
    void HoldPlayer(Vector3 at) { player->transform()->SetPosition(at); }

    int Shown() const {
        int n = 0;
        for (const Ref<Transform>& t : crowd->alivePeople) n += t && t->gameObject()->activeSelf();
        return n;
    }

    StandInCar* Car(Vector3 at, bool on) {
        GameObject* go = GameObject::Create("Traffic Car");
        go->transform()->SetPosition(at);
        StandInCar* car = go->AddComponent<StandInCar>();
        crowd->aiCars.push_back(go->transform());
        go->SetActive(on);
        return car;
    }

    AIManager* crowd = nullptr;
};
