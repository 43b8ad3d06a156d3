/*
 * Builds the world that the director's tests run in and keeps pointers to its main parts for them.
 * BuildWorld first points the persistent data at an empty folder of the test's own, then creates
 * the progress manager, the player and the scenery, and last the game manager that is wired to
 * them. A derived test calls it once before it touches the members, which are null until then.
 */
#pragma once

// A small world for the director's tests: the player body with its camera, two standing
// points, the switch rig, the vehicle time keeper with a mixer, and the cross-scene state.

#include <filesystem>
#include <memory>
#include <string>

#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/TimeMaster.h"

class DirectorFixture : public EngineFixture {
protected:
    // The folder is named after the running test and emptied first, so neither another test nor an
    // earlier run can leave saved progress behind.
    void UseDataFolder() {
        dataDir = TempPath(std::string("korvath-director-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
    }

    // Builds the world; `beforeStart` runs after the objects exist and before their Start.
    void BuildWorld() {
        // Has to come before the progress manager is created, so that the manager finds the test's
        // own folder in place from the start.
        UseDataFolder();
        GameObject* boot = GameObject::Create("boot");
        pm = boot->AddComponent<ProgressManager>();

        GameObject* body = GameObject::Create("Player");
        player = body->AddComponent<PlayerController>();
        GameObject* camObj = GameObject::Create("FPS Camera");
        camObj->transform()->SetParent(body->transform(), false);
        // Eye height: the camera rides 1.6 above the body's origin and follows it as a child.
        camObj->transform()->SetLocalPosition({0.f, 1.6f, 0.f});
        camObj->AddComponent<Camera>();
        playerCam = camObj->transform();
        GameObject* ragdoll = GameObject::Create("Ragdoll");
        GameObject::Create("Hips")->transform()->SetParent(ragdoll->transform(), false);
        // Hidden at first, since the living player's body stands in the world; the player keeps
        // the transform and can still reach it.
        ragdoll->SetActive(false);
        player->PlayerRagdoll = ragdoll->transform();

        // The two points differ clearly in place, height and yaw, so a test can tell from the
        // player's pose which one was used.
        points[0] = GameObject::Create("Jack Point")->transform();
        points[0]->SetPosition({10.f, 0.f, 20.f});
        points[0]->SetEulerAngles({0.f, 30.f, 0.f});
        points[1] = GameObject::Create("Richie Point")->transform();
        points[1]->SetPosition({-200.f, 5.f, -300.f});
        points[1]->SetEulerAngles({0.f, 250.f, 0.f});

        GameObject* rig = GameObject::Create("Switch Rig");
        GameObject* rigCam = GameObject::Create("Switch Camera");
        rigCam->transform()->SetParent(rig->transform(), false);
        // The listener starts disabled and the rig inactive, so the switch camera takes no part
        // until a switch turns it on.
        rigCam->AddComponent<AudioListener>()->SetEnabled(false);
        rig->SetActive(false);

        mixer = AudioMixer::Create("Master Mixer");
        // Publishes the master group's volume under the name by which code can set and read it.
        mixer->ExposeParameter("Vol", mixer->master(), AudioMixerProperty::Volume);
        GameObject* timeKeeper = GameObject::Create("Time Master");
        TimeMaster* tm = timeKeeper->AddComponent<TimeMaster>([this](TimeMaster& t) {
            t.masterMixer = mixer;
            t.destroyOnLoad = true;
        });

        // Created last because its callback stores pointers to the player, the points, the rig and
        // the time keeper built above.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) {
            g.player = player;
            g.vrelPositions = {points[0], points[1]};
            g.switchCamAnchor = rig->transform();
            g.RVTimeMaster = tm;
        });
    }

    std::filesystem::path dataDir;
    ProgressManager* pm = nullptr;
    PlayerController* player = nullptr;
    Transform* playerCam = nullptr;
    Transform* points[2] = {};
    std::shared_ptr<AudioMixer> mixer;
    GameManager* gm = nullptr;
};
