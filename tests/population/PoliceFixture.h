#pragma once

// A small world for the police tests: the director with the player's body at the origin, a
// HUD with the stars, the status line and the arrest meter, the sound bank with its chase
// music, the effects manager, the gun handler, and the crowd manager with light officers (a
// voice and the behaviour, no body or agent, so they stand where a test puts them) and
// three police areas of two spawn points each.

#include <functional>
#include <string>
#include <vector>

#include "../interface/HudFixture.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "population/ManAI.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/VehicleParent.h"

class PoliceFixture : public HudFixture {
protected:
    static constexpr float kFrame = 0.02f;
    // Police areas 0, 1 and 2; each has spawn points 10 m either side of it along x.
    static constexpr Vector3 kAreas[3] = {{0.f, 0.f, 400.f}, {400.f, 0.f, 0.f}, {-400.f, 0.f, 0.f}};

    static const Prefab* LightOfficer(bool heavy) {
        static const Prefab* plain = Register("Test Officer");
        static const Prefab* big = Register("Test Heavy Officer");
        return heavy ? big : plain;
    }

    // Police cars without wheels: a kinematic body, a switched-off root and a driver with a
    // siren and a voice that never puts itself back on the road (it would land on the player).
    static const Prefab* LightPoliceCar(bool big) {
        static const Prefab* plain = RegisterCar("Test Police Car", false);
        static const Prefab* heavy = RegisterCar("Test Big Police Car", true);
        return big ? heavy : plain;
    }

    void BuildPolice(const std::function<void(AIManager&)>& tune = {}) {
        Random::InitState(7);
        AudioSystem::Get().UseSilent();
        BuildHud([this](UIManager& u) {
            GameObject* meter = Rect("Busted");
            u.bustedFill = Picture("Fill", meter);
            u.bustedTimer = Picture("Timer", meter);
            meter->SetActive(false);
            arrestPanel = meter;
        });
        GameObject::Create("FxManager")->AddComponent<FxManager>();
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        AudioSource* music = GameObject::Create("Gang Music")->AddComponent<AudioSource>([](AudioSource& s) {
            s.playOnAwake = false;
            s.clip = AudioClip::Create("Chase Music", 44100, 1, 44100);
        });
        sounds = bankObj->AddComponent<AudioManager>([&](AudioManager& b) { b.gangMusic = music; });

        shooter = playerCam->gameObject()->AddComponent<Shooter>([&](Shooter& s) {
            for (int i = 0; i < 4; ++i) {
                GameObject* rig = GameObject::Create("Rig " + std::to_string(i), i == 0);
                rig->transform()->SetParent(playerCam, false);
                s.Guns.push_back(rig->AddComponent<Weapon>());
            }
            s.CurrentGun = s.Guns[0];
        });
        gm->shooter = shooter;

        station = GameObject::Create("Player Busted Pos")->transform();
        station->SetPosition({500.f, 1.f, 500.f});
        gm->playerBustedPos = station;
        Ref<GameObject>* scenery[3] = {&gm->bustedScene1, &gm->bustedScene2, &gm->InCarBCanvas};
        const char* names[3] = {"Busted Scene 1", "Busted Scene 2", "In Car Busted"};
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create(names[i]);
            go->SetActive(false);
            *scenery[i] = go;
        }

        arrow = Rect("Police Arrow");
        arrow->SetActive(false);
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
            m.manCountAtStart = 0;
            m.gangCount = 0;
            m.popo = LightOfficer(false);
            m.popoCar = LightPoliceCar(false);
            m.policeCarBig = LightPoliceCar(true);
            m.popoHeavy = LightOfficer(true);
            std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
            for (int a = 0; a < 3; ++a) {
                Transform* area = GameObject::Create("Police Area " + std::to_string(a))->transform();
                area->SetPosition(kAreas[a]);
                m.policeAreas.push_back(area);
                for (float dx : {-10.f, 10.f}) {
                    Transform* p = GameObject::Create("Spawn")->transform();
                    p->SetPosition(kAreas[a] + Vector3(dx, 0.f, 0.f));
                    lists[a]->push_back(p);
                }
            }
            m.popoCarIdleTarget = GameObject::Create("Popo Car Idle Target")->transform();
            m.policeDirUi = arrow->transform();
            if (tune) tune(m);
        });
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        Step(1, kFrame);
        player->CancelInvoke("Heal");
    }

    // Runs `seconds` with the player held at `at`.
    void Run(float seconds, Vector3 at = Vector3::zero) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            player->transform()->SetPosition(at);
            Step(1, kFrame);
        }
    }

    // An officer of the dispatch's kind standing at `at`, switched on or off.
    ManAI* Officer(Vector3 at, bool shown = true) {
        GameObject* go = Object::Instantiate(*LightOfficer(false), at, Quaternion::identity);
        crowd->alivePolice.push_back(go->transform());
        ++crowd->AlivePolice;
        go->SetActive(shown);
        return go->GetComponent<ManAI>();
    }

    int Logged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }
    std::string Status() const { return ui->policeStatusTxt->text(); }
    int Shown() const {
        int n = 0;
        for (const Ref<Transform>& t : crowd->alivePolice) n += t && t->gameObject()->activeSelf();
        return n;
    }

    AIManager* crowd = nullptr;
    AudioManager* sounds = nullptr;
    Shooter* shooter = nullptr;
    Transform* station = nullptr;
    GameObject* arrow = nullptr;
    GameObject* arrestPanel = nullptr;
    std::vector<std::string> logs;

private:
    static const Prefab* RegisterCar(const char* name, bool isBig) {
        return Prefab::Register(name, [name, isBig] {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
            go->AddComponent<VehicleParent>()->SetEnabled(false);
            AudioSource* siren = go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            GameObject* voiceObj = GameObject::Create("Voice");
            voiceObj->transform()->SetParent(go->transform(), false);
            AudioSource* voice = voiceObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            go->AddComponent<FollowAI>([&](FollowAI& f) {
                f.sirenAud = siren;
                f.PopoAud = voice;
                f.IsPoliceCar = isBig;
                f.resetReverseCount = -1;
            });
            return go;
        });
    }

    static const Prefab* Register(const char* name) {
        return Prefab::Register(name, [name] {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            go->AddComponent<ManAI>([](ManAI& m) { m.IsPolice = true; });
            return go;
        });
    }
};
