#pragma once

// The police world plus what the cheats, the zombie mode and the sleep scene touch: the
// player's mover, the slap's flame, the day's clock on the effects manager, the HUD's zombie
// timer, light zombies (a voice and the behaviour, no body or agent), spawn points, the
// lever's handle, the sleeping scenery and fifteen cheat words.

#include <memory>
#include <string>
#include <vector>

#include "../population/PoliceFixture.h"
#include "director/GameManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/AnimationCurve.h"
#include "engine/physics/Physics.h"
#include "player/FirstPersonController.h"

class CheatsFixture : public PoliceFixture {
protected:
    static constexpr float kDayLength = 240.f;  // seconds of a whole day on the test clock

    static const Prefab* LightZombie() {
        static const Prefab* tpl = Prefab::Register("Test Zombie", [] {
            GameObject* go = GameObject::Create("Test Zombie");
            go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            go->AddComponent<ManAI>([](ManAI& m) {
                m.IsGangsta = true;
                m.IsIdle = true;
            });
            return go;
        });
        return tpl;
    }

    void BuildCheats() {
        Physics::SetGravity({0.f, -9.81f, 0.f});
        BuildPolice();
        mover = player->gameObject()->AddComponent<FirstPersonController>();
        player->controller = mover;
        slapFire = GameObject::Create("Slap Fire", false);
        shooter->slapFire = slapFire;

        // The day's clock: the effects manager's animator plays one looping day.
        fx = FxManager::Instance();
        auto day = AnimationClip::Create("DayNight", kDayLength, true);
        day->AddCurve<FxManager>("", "MyTime", AnimationCurve::Linear(0.f, 0.f, kDayLength, 24.f));
        auto controller = std::make_shared<AnimatorController>("Sky");
        controller->AddTrigger("t");
        controller->AddLayer("Base Layer").AddState("DayNight", day);
        Animator* a = fx->gameObject()->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        fx->anim = a;

        timer = Label("Zombie Timer");
        timer->SetText("100");
        timer->gameObject()->SetActive(false);
        ui->zombieTimerTxt = timer;

        sounds->zombieModeStart = AudioClip::Create("zombie_mode", 4410, 1, 44100);
        sounds->jingle = AudioClip::Create("jingle", 4410, 1, 44100);
        sounds->DigiButton = AudioClip::Create("digi", 4410, 1, 44100);
        sounds->jumpScare = AudioClip::Create("jump_scare", 44100 * 5, 1, 44100);  // still sounding seconds later

        crowd->zombie = LightZombie();
        for (int i = 0; i < 3; ++i) {
            Transform* p = GameObject::Create("Zombie Point " + std::to_string(i))->transform();
            p->SetPosition({30.f * static_cast<float>(i) - 30.f, 0.f, 60.f});
            gm->zombiePoints.push_back(p);
        }
        GameObject* box = GameObject::Create("Lever");
        lever = GameObject::Create("Handle")->transform();
        lever->SetParent(box->transform(), false);
        lever->SetLocalPosition(GameManager::kLeverRest);

        sleep = GameObject::Create("Sleep Scene");
        sleep->SetActive(false);
        gm->sleepScene = sleep;

        for (int i = 0; i < GameManager::kWordCheats; ++i) gm->cheatCodes.push_back("word" + std::to_string(i));
        Step(1, kFrame);
    }

    // One-shots sounding on the sound bank's source now.
    int OneShots() const { return static_cast<int>(sounds->aud->voices().oneShots.size()); }
    int Zombies() const {
        int n = 0;
        for (ManAI* m : ManAI::FindObjectsOfType<ManAI>()) n += m->gangID == ManAI::kZombieMode;
        return n;
    }
    std::string Message() const { return ui->actionText->text(); }

    FirstPersonController* mover = nullptr;
    GameObject* slapFire = nullptr;
    FxManager* fx = nullptr;
    Text* timer = nullptr;
    Transform* lever = nullptr;
    GameObject* sleep = nullptr;
};
