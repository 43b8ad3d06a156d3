/*
 * Builds the shared world in one call and leaves its main objects in public members, which tests
 * read and change directly. A test calls BuildPlayer first, since the pointers are null until
 * then, and then Settle when the body has to stand on the ground. Inside BuildPlayer the order
 * follows the references: ground and HUD come first, then the body with its camera and anchor, the
 * ragdoll, the controller that is wired to them, and last the director that points to the player.
 */
#pragma once

// A small world for the player's tests: flat ground, the director, a HUD with the buttons the
// body switches, and the body with its mover, controller, look camera, grab anchor and a
// ragdoll whose root part (child 0) has the shock effect as its child 3.

#include <filesystem>
#include <string>

#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/PlayerRagdoll.h"
#include "support/EngineFixture.h"

class PlayerFixture : public EngineFixture {
public:
    // BuildPlayer gives the engine the same fixed step, so Step(n, kDt) covers n * 0.02 s, or 50
    // steps to the second. The step counts and times in the tests depend on it.
    static constexpr float kDt = 0.02f;  // one fixed step per frame

    // Has a collider but no rigidbody. The grab test relies on that to see that a body is added.
    GameObject* Box(const std::string& name, Vector3 centre, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
        return go;
    }

    GameObject* Rect(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->AddComponent<RectTransform>();
        return go;
    }

    void BuildHud() {
        GameObject* hud = GameObject::Create("HUD");
        hud->AddComponent<RectTransform>();
        ui = hud->AddComponent<UIManager>([&](UIManager& u) {
            u.driveButton = Rect("Drive", hud->transform());
            // Starts hidden, so a test that finds the button shown knows that a zone did it.
            u.driveButton->SetActive(false);
            // Dot and zoom share this parent because the swap to the ragdoll hides the group,
            // while aiming switches the two separately.
            GameObject* group = Rect("Crosshairs", hud->transform());
            u.ch_dot = Rect("Dot", group->transform());
            u.ch_zoom = Rect("Zoom", group->transform());
            u.ch_zoom->SetActive(false);
            u.taskCompleteTxt = Rect("Message", hud->transform())->AddComponent<Text>();
        });
    }

    // Builds the world with the body standing (centre 1 m up) at `at`.
    void BuildPlayer(Vector3 at = {0.f, 1.f, 0.f}) {
        // Each test gets a folder of its own, emptied first, so saves from another test or an
        // earlier run can't leak in. The name is taken from the running test, so BuildPlayer may
        // only be called while one runs, SetUp included.
        dataDir = TempPath(std::string("korvath-player-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        // The top face lies at height 0, since the centre is at -0.5 and the box is 1 m thick.
        Box("Ground", {0.f, -0.5f, 0.f}, {400.f, 1.f, 400.f});
        BuildHud();

        body = GameObject::Create("Player");
        body->SetTag("Player");
        body->transform()->SetPosition(at);
        // With the centre 1 m up and a height of 1.8 m, the capsule starts 0.1 m above the ground.
        // The body is therefore not grounded until it has dropped that far, which is what Settle
        // waits for.
        body->AddComponent<CharacterController>([](CharacterController& c) {
            c.SetHeight(1.8f);
            c.SetRadius(0.35f);
        });
        body->AddComponent<AudioSource>()->playOnAwake = false;
        GameObject* pivot = GameObject::Create("FirstPersonCharacter");
        pivot->transform()->SetParent(body->transform(), false);
        pivot->transform()->SetLocalPosition({0.f, 0.8f, 0.f});
        GameObject* camObj = GameObject::Create("FirstPersonCharacter_Cam");
        camObj->SetTag("MainCamera");
        camObj->transform()->SetParent(pivot->transform(), false);
        camObj->AddComponent<Camera>();
        look = camObj->AddComponent<Look>();
        GameObject* arms = GameObject::Create("Arm Rig");
        arms->transform()->SetParent(camObj->transform(), false);
        GameObject* grab = GameObject::Create("Grab Point");
        grab->transform()->SetParent(camObj->transform(), false);
        grab->transform()->SetLocalPosition({0.f, 0.f, 1.6f});
        // Kinematic, so a held prop's joint pulls on the prop and can't drag the grab point away
        // from the camera.
        Rigidbody* anchor = grab->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        mover = body->AddComponent<FirstPersonController>([](FirstPersonController& f) {
            f.m_RunSpeed = 9.f;
            f.m_JumpSpeed = 7.f;
            f.m_StepInterval = 4.f;
        });

        GameObject* rag = GameObject::Create("Player Ragdoll");
        hips = GameObject::Create("Hips");
        hips->transform()->SetParent(rag->transform(), false);
        hips->transform()->SetLocalPosition({0.f, 0.95f, 0.f});
        hips->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({0.4f, 0.3f, 0.3f}); });
        root = hips->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(10.f); });
        // These three fill places 0 to 2, so that the shock effect created next becomes child 3.
        // Adding or reordering children here would move it.
        for (const char* n : {"Left Leg", "Right Leg", "Spine"}) GameObject::Create(n)->transform()->SetParent(hips->transform(), false);
        shock = GameObject::Create("Shock");
        shock->transform()->SetParent(hips->transform(), false);
        shock->SetActive(false);
        ragCam = GameObject::Create("Ragdoll Cam");
        ragCam->SetActive(false);
        ragdoll = rag->AddComponent<PlayerRagdoll>([&](PlayerRagdoll& r) { r.cam = ragCam->transform(); });
        // Hidden until a swap shows it. Ragdolled() reads this very flag, so the ragdoll has to
        // start inactive.
        rag->SetActive(false);

        player = body->AddComponent<PlayerController>([&](PlayerController& p) {
            p.PlayerRagdoll = rag->transform();
            p.ragdollCam = ragCam->transform();
            p.PlayerRoot = root;
            p.grabBody = anchor;
            p.armRig = arms->transform();
        });
        // Created after the player because it stores the pointer.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });
    }

    // Steps until the body stands on the ground (at most a second).
    void Settle() {
        // Grounding is tested before each step, and the cap ends the loop without a failure if the
        // body never lands. With the two steps that follow, the wait is at most 52 steps or 1.04
        // s.
        for (int i = 0; i < 50 && !body->GetComponent<CharacterController>()->isGrounded(); ++i) Step(1, kDt);
        Step(2, kDt);
    }

    bool Ragdolled() const { return ragdoll->gameObject()->activeSelf(); }

    std::filesystem::path dataDir;
    UIManager* ui = nullptr;
    // This and the pointers around it only refer to objects that live in the engine's world; the
    // fixture does not delete them.
    GameObject* body = nullptr;
    GameObject* hips = nullptr;
    GameObject* shock = nullptr;
    GameObject* ragCam = nullptr;
    // The rigidbody on hips, and so the part whose velocity and position stand for the whole
    // ragdoll.
    Rigidbody* root = nullptr;
    Look* look = nullptr;
    FirstPersonController* mover = nullptr;
    PlayerRagdoll* ragdoll = nullptr;
    PlayerController* player = nullptr;
    GameManager* gm = nullptr;
};
