/*
 * SetUp builds the scene a taxi ride needs, and the helpers give a test control over the taxi, the
 * spawn points and the passing of time. The job starts switched off. A test calls BuildTaxi, adds
 * Points and calls GetIn, which puts up to ten riders on the points that exist at that moment.
 * Step or Seconds then moves time on, and results are read from the job, the TaxiFx, the HUD and
 * the recorded log. Waiting riders and destinations use the same list of points, so the order and
 * moment of adding them matter.
 */
#pragma once

// A small world for the taxi job's tests: the director and HUD (with the rider countdown's
// text and the enter/exit button), a sound bank with the taxi music and voice clips, two
// clothing textures, a flat ground, the job with a rider template, rider spawn points placed
// by each test, and a plain taxi: a floating body (no gravity, no drag, so it keeps the speed
// a test gives it) with VehicleParent `crazyTaxi`, its input bridge, a door zone and a
// TaxiFx with stand-in animators (passenger, cinematic camera, driver) and a door clip.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "activities/RiderRandomiser.h"
#include "activities/TaxiFx.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "interface/HudFixture.h"
#include "interface/MobileInputGet.h"
#include "vehicles/VehicleParent.h"

class TaxiFixture : public HudFixture {
protected:
    // Used both as the fixed step and as the frame length handed to Step, so 50 steps make one
    // second.
    static constexpr float kDt = 0.02f;
    static constexpr int kAccessories = 3;  // of each kind on every model

    void SetUp() override {
        // Subscribed before anything is built, so messages from the setup itself are recorded too.
        // The log type is dropped and tests match on text alone.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        Time::SetFixedDeltaTime(kDt);
        AudioSystem::Get().UseSilent();
        // A fixed seed makes the random draws of points and looks repeat from run to run. Adding a
        // draw to the setup shifts those that come after it.
        Random::InitState(43);
        // The label has to exist before BuildTaxi, which hands its game object to the TaxiFx as
        // the countdown text.
        BuildHud([this](UIManager&) { timerText = Label("Rider Timer"); });
        Ground();
        BuildSounds();
        fx = GameObject::Create("FxManager")->AddComponent<FxManager>([this](FxManager& f) {
            for (int i = 0; i < 2; ++i) {
                suits.push_back(std::make_shared<Texture2D>(2, 2));
                f.clotheTextures.push_back(suits.back());
            }
        });
        marker = GameObject::Create("World Marker");
        marker->SetTag("Finish");
        // A trigger 4 m high centred on a destination at ground level reaches up to y = 2, so it
        // overlaps the taxi's box, which floats between y = 0.5 and 1.5.
        marker->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({6.f, 4.f, 6.f});
            b.SetIsTrigger(true);
        });
        // Hidden until a ride shows it, so a test can tell from its active state whether a
        // destination is set.
        marker->SetActive(false);
        gm->worldMarker = marker->transform();
        // The fixture owns the template and the job gets a bare pointer to it, so the template is
        // made first and must stay alive as long as the job can spawn riders.
        riderTemplate = std::make_unique<Prefab>("Test Rider", [this] { return MakeRider(); });
        job = GameObject::Create("Taxi Job")->AddComponent<CrazyTaxi>([this](CrazyTaxi& j) {
            j.rider = riderTemplate.get();
            j.SetEnabled(false);
        });
        gm->crazyTaxi = job;
        player->transform()->SetPosition(Vector3::zero);
        // One frame lets the new components start before the test body runs.
        Step(1, kDt);
    }

    // ---- the world ---------------------------------------------------------------------------

    static void Ground() {
        GameObject* go = GameObject::Create("Ground");
        // The box is 1 m thick, so its centre at -0.5 puts the top face at y = 0, the height at
        // which tests place spawn points.
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
    }

    void BuildSounds() {
        GameObject* obj = GameObject::Create("AudioManager");
        obj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        GameObject* musicObj = GameObject::Create("Taxi Music");
        music = musicObj->AddComponent<AudioSource>([](AudioSource& s) {
            s.playOnAwake = false;
            s.loop = true;
        });
        sounds = obj->AddComponent<AudioManager>([this](AudioManager& b) {
            b.crazyTaxiMusic = music;
            // 441 samples at 44100 per second make a clip of 0.01 s.
            b.taxiGreetings = {AudioClip::Create("hello", 441, 1, 44100)};
            b.taxiByes = {AudioClip::Create("bye", 441, 1, 44100)};
            b.happyCheers = {AudioClip::Create("cheer", 441, 1, 44100)};
        });
    }

    // Spawn points at the given places, handed to the job in this order.
    void Points(const std::vector<Vector3>& at) {
        for (const Vector3& p : at) {
            // The number is the point's index in the job's list and carries on over several calls:
            // after ten points the next is "Rider Point 10". Tests look for these names in the
            // log.
            GameObject* go = GameObject::Create("Rider Point " + std::to_string(job->RiderSpawnPoints.size()));
            go->transform()->SetPosition(p);
            job->RiderSpawnPoints.push_back(go->transform());
        }
    }

    // A rider: root → model (turns to the taxi) → looks (RiderRandomiser) with its skin and
    // accessories.
    GameObject* MakeRider() {
        GameObject* root = GameObject::Create("Rider");
        GameObject* model = GameObject::Create("Rider Model");
        // The model has to stay the rider's first child, because tests reach it with GetChild(0)
        // to measure which way it faces.
        model->transform()->SetParent(root->transform(), false);
        Dress(model, true);
        return root;
    }

    // A RiderRandomiser on a child of `model`, with a skinned body and hidden accessories.
    static RiderRandomiser* Dress(GameObject* model, bool pickup) {
        // Serves both the waiting riders (pickup true) and the seated passenger (pickup false), so
        // the two have the same lists of the same length and an accessory index means the same in
        // both.
        GameObject* looks = GameObject::Create("Looks");
        looks->transform()->SetParent(model->transform(), false);
        looks->AddComponent<SkinnedMeshRenderer>([](SkinnedMeshRenderer& s) {
            // New materials are made in each call, so two bodies dressed here start with nothing
            // in common.
            s.SetSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
        });
        return looks->AddComponent<RiderRandomiser>([&](RiderRandomiser& r) {
            r.Pickup = pickup;
            for (auto* list : {&r.Headwear, &r.Eyewear, &r.Moustaches, &r.Beards}) {
                for (int i = 0; i < kAccessories; ++i) {
                    GameObject* a = GameObject::Create("Accessory " + std::to_string(i));
                    a->transform()->SetParent(looks->transform(), false);
                    // Hidden at first, so an accessory seen active later was switched on by the
                    // randomiser.
                    a->SetActive(false);
                    list->push_back(a);
                }
            }
        });
    }

    // Builds an animator with the given triggers and a single state. No transition leaves "Idle",
    // so nothing in the graph uses up a trigger, and a test can still read it with GetBool long
    // after it was set.
    static Animator* StandIn(const std::string& name, Transform* parent, std::initializer_list<const char*> triggers) {
        auto graph = std::make_shared<AnimatorController>(name);
        for (const char* t : triggers) graph->AddTrigger(t);
        graph->AddBool("Dance");
        graph->AddLayer("Base").AddState("Idle");
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        Animator* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(graph);
        return a;
    }

    // The taxi at `pos`: floating, so speed is what the test sets.
    void BuildTaxi(Vector3 pos = Vector3::zero) {
        GameObject* root = GameObject::Create("Test Taxi");
        // Raised by 1 m: the box is 1 m high, so its underside hangs 0.5 m above the ground and no
        // contact slows it. Tests subtract that metre from TaxiAt() to put a point on the ground.
        root->transform()->SetPosition(pos + Vector3(0.f, 1.f, 0.f));
        taxiBody = root->AddComponent<Rigidbody>([](Rigidbody& r) {
            r.SetMass(1000.f);
            r.SetUseGravity(false);
        });
        root->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 1.f, 4.f}); });
        taxi = root->AddComponent<VehicleParent>([this](VehicleParent& v) {
            v.crazyTaxi = true;
            v.rb = taxiBody;
            v.Cull = false;
        });
        GameObject* man = GameObject::Create("Driver Seat");
        man->transform()->SetParent(root->transform(), false);
        man->SetActive(false);
        bridge = root->AddComponent<MobileInputGet>([man](MobileInputGet& m) {
            m.useAccelerometer = false;
            m.man = man;
        });
        // The bridge is off while nobody drives; GetIn hands it to the game manager.
        bridge->SetEnabled(false);
        passengerAnim = StandIn("Passenger", root->transform(), {"Exit", "Cheer"});
        passengerLooks = Dress(passengerAnim->gameObject(), false);
        passengerAnim->gameObject()->SetActive(false);
        camAnim = StandIn("Taxi Cam", root->transform(), {"Exit"});
        camAnim->gameObject()->SetActive(false);
        driverAnim = StandIn("Taxi Driver", root->transform(), {"wave", "bye"});
        GameObject* door = GameObject::Create("Taxi Door");
        door->transform()->SetParent(root->transform(), false);
        doorAnim = door->AddComponent<Animation>([](Animation& a) {
            a.clip = AnimationClip::Create("Door Open", 1.f);
            a.playAutomatically = false;
        });
        // Added last, since it takes the animators, the door and the timer text made above.
        taxiFx = root->AddComponent<TaxiFx>([this](TaxiFx& t) {
            t.passenger = passengerAnim;
            t.cam = camAnim;
            t.driver = driverAnim;
            t.doorAnim = doorAnim;
            t.riderTimer = timerText->gameObject();
        });
        // Runs the taxi's start, in which it gives the job its body, before the test goes on.
        Step(1, kDt);
    }

    void GetIn() {
        // Set on each call because a test may have pointed it at another car in between.
        gm->carToDrive = bridge;
        gm->EnterOrExitCar();
    }

    // Replaces the whole velocity, so movement along y and z ends as well. Spin is left alone;
    // Stop clears that too.
    void SetSpeed(float v) { taxiBody->SetVelocity({v, 0.f, 0.f}); }
    void Stop() {
        taxiBody->SetVelocity(Vector3::zero);
        taxiBody->SetAngularVelocity(Vector3::zero);
    }
    // Adds half a step before cutting to a whole number, so a quotient just under 5 for 0.1 s
    // still gives 5 steps instead of 4.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }

    Vector3 TaxiAt() const { return taxi->transform()->position(); }

    // The occupied-points rule: each waiting rider hangs under its own point, and the
    // occupied list holds exactly those points, once each.
    ::testing::AssertionResult PointsMatchRiders() const {
        std::vector<const Transform*> underRiders;
        for (const Ref<Transform>& r : job->currentRiders) {
            if (!r) return ::testing::AssertionFailure() << "a waiting rider is gone";
            underRiders.push_back(r->parent());
        }
        // Compared first because the loop below starts from the points: with riders on A and B and
        // just A in the list, it would find nothing wrong.
        if (underRiders.size() != job->activatedPoints.size()) {
            return ::testing::AssertionFailure() << underRiders.size() << " riders, " << job->activatedPoints.size()
                                                 << " occupied points";
        }
        for (const Ref<Transform>& p : job->activatedPoints) {
            if (std::count(underRiders.begin(), underRiders.end(), p.get()) != 1) {
                return ::testing::AssertionFailure() << p->gameObject()->name() << " is not held by exactly one rider";
            }
            // A count of one proves the point has a child, so GetChild(0) exists. The distance
            // catches a rider that was given a new parent but kept its old place in the world.
            if (Vector3::Distance(p->position(), p->GetChild(0)->position()) > 1e-3f) {
                return ::testing::AssertionFailure() << "a rider stands away from " << p->gameObject()->name();
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Counts messages equal to the whole text; a message that merely contains it does not count.
    int Logged(const std::string& text) const {
        return static_cast<int>(std::count(logs.begin(), logs.end(), text));
    }

    std::vector<std::string> logs;
    std::vector<std::shared_ptr<Texture2D>> suits;
    std::unique_ptr<Prefab> riderTemplate;
    // These pointers refer to scene objects and the fixture deletes none of them. Once a test
    // destroys the taxi, those to its parts must no longer be followed.
    FxManager* fx = nullptr;
    AudioManager* sounds = nullptr;
    AudioSource* music = nullptr;
    GameObject* marker = nullptr;
    Text* timerText = nullptr;
    CrazyTaxi* job = nullptr;
    Rigidbody* taxiBody = nullptr;
    VehicleParent* taxi = nullptr;
    MobileInputGet* bridge = nullptr;
    TaxiFx* taxiFx = nullptr;
    Animator* passengerAnim = nullptr;
    RiderRandomiser* passengerLooks = nullptr;
    Animator* camAnim = nullptr;
    Animator* driverAnim = nullptr;
    Animation* doorAnim = nullptr;
};
