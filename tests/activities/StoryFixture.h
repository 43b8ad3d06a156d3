/*
 * Builds one complete, repeatable world for the story tests and offers small moves to act in it.
 * SetUp starts recording log messages; a derived fixture or test then calls BuildStory, which lays
 * the ground and the player's body, builds the managers, and then the giver and the director that
 * refer to what came before. The pointers kept as members are null until that has run. Tests then
 * move the body, read talks or shoot gang members, let time pass with Step, and look at the logs,
 * sounds and objects for the result.
 */
#pragma once

// A small story world: the HUD and the director with the player's body (a character
// controller on flat ground), the sound bank, a day cycle, the crowd manager with the taxi
// spot, the giver in his trigger with one two-line talk per step, each step's content (the
// delivery car under its mission with a "Park" volume ahead, three collectibles, the battery,
// a gang of three in its "GANG" volume, the jail number), four bobbing devices, the intro
// cut scene with its "CutS" volume by the spawn, and the story director over all of it.
//
//   spawn (0, 1, 0)   giver (0, 0, 30)   "CutS" (0, 1, -6)   delivery car (40, 1, 0)
//   "Park" (40, 1, 30)   kirilCarLocation (60, 0, 0)   taxi spot (-60, 1, 0)
//   collectibles (±20, 1, 50), (0, 1, 70)   battery (-20, 1, 10)   gang (-40, 0, 60)

#include <memory>
#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/Inventory.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "interface/HudFixture.h"
#include "population/AIManager.h"
#include "population/Culler.h"
#include "population/ManAI.h"
#include "vehicles/VehicleFixture.h"

class StoryFixture : public HudFixture {
protected:
    // 50 steps to a second. The same value is set as the physics step, so frames and physics
    // advance together.
    static constexpr float kDt = 0.02f;
    // The number of talks given to the giver, with indices 0 to 8.
    static constexpr int kSteps = 9;
    static constexpr int kGangSize = 3;
    static inline const Vector3 kSpawn{0.f, 1.f, 0.f};
    static inline const Vector3 kGiverAt{0.f, 0.f, 30.f};
    static inline const Vector3 kCarAt{40.f, 1.f, 0.f};
    static inline const Vector3 kParkAt{40.f, 1.f, 30.f};
    static inline const Vector3 kKirilCarAt{60.f, 0.f, 0.f};
    static inline const Vector3 kTaxiSpot{-60.f, 1.f, 0.f};
    static inline const Vector3 kCollectibles[3] = {{20.f, 1.f, 50.f}, {-20.f, 1.f, 50.f}, {0.f, 1.f, 70.f}};
    static inline const Vector3 kBatteryAt{-20.f, 1.f, 10.f};
    static inline const Vector3 kGangAt{-40.f, 0.f, 60.f};

    // The first line of step `i`'s talk.
    static std::string Line(int step, int line) { return "Step " + std::to_string(step) + " line " + std::to_string(line); }

    void SetUp() override {
        // Hooked up before the world is built, so messages logged while building it are recorded
        // too.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
    }

    // The story world as a load of the world scene finds it with these saves.
    void BuildStory(int stry = 0, int heros = 0, int money = 100) {
        // Keeps a frame of kDt equal to one physics step, so a Step count can be read as a number
        // of physics steps.
        Time::SetFixedDeltaTime(kDt);
        AudioSystem::Get().UseSilent();
        // A fixed seed makes random draws repeat from run to run.
        Random::InitState(41);
        BuildHud([this](UIManager& u) {
            u.missionText = Label("Goal");
            u.timerTxt = Label("Counter");
            GameObject* group = Rect("Crosshairs");
            u.ch_dot = Rect("Dot", group);
        });
        // The group was made in the lambda above as a local, so it is fetched by name afterwards.
        crosshairs = Find("Crosshairs");
        // The saves stand in for an earlier session and have to be in place before the story
        // objects start.
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, stry);
        PlayerPrefs::SetInt(MyPlayerPrefs::Heros, heros);
        bank->MyMoney = money;

        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0. It reaches 200 m
        // each way, enough for every place listed above.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400.f, 1.f, 400.f}); });
        body = player->gameObject();
        // The body carries the tag by which the player is known.
        body->SetTag("Player");
        points[0]->SetPosition(kSpawn);  // the hero's standing point: the new game's spawn
        points[0]->SetEulerAngles(Vector3::zero);
        body->transform()->SetPosition(kSpawn);
        body->AddComponent<CharacterController>([](CharacterController& c) {
            c.SetHeight(1.8f);
            c.SetRadius(0.35f);
        });

        BuildSoundBank();
        BuildDayCycle();
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([this](AIManager& m) {
            // No crowd is asked for at the start, which leaves the story's gang members as the
            // people the fixture builds itself.
            m.manCountAtStart = 0;
            m.gangCount = 0;
            GameObject* spot = GameObject::Create("Taxi Spot");
            spot->transform()->SetPosition(kTaxiSpot);
            spot->transform()->SetEulerAngles({0.f, 90.f, 0.f});
            m.taxiSpawnPoint = spot->transform();
        });
        GameObject* marker = GameObject::Create("World Marker");
        // Hidden at first, like the other markers, so a test can tell when the story shows it.
        marker->SetActive(false);
        gm->worldMarker = marker->transform();
        gm->crazyTaxi = GameObject::Create("Taxi Job")->AddComponent<CrazyTaxi>([](CrazyTaxi& j) { j.SetEnabled(false); });
        // Fills the whole garage with nulls and then sets two slots. Fixtures that add a car of
        // their own must do so after BuildStory.
        gm->garageCars.assign(70, nullptr);
        gm->garageCars[56] = DeliveryCarTemplate();
        gm->garageCars[62] = TaxiTemplate();
        shop = GameObject::Create("Inventory")->AddComponent<Inventory>();

        BuildGiver();
        // Needs the giver and the Kiril car location, both made by BuildGiver, so it can't come
        // first.
        BuildStoryDirector();
        // One step lets the new components start before the test touches them.
        Step(1, kDt);
    }

    // ---- moving the player ------------------------------------------------------------------

    // The body steps to `at` (outside every volume first, so the volume is entered anew).
    void Teleport(Vector3 at) {
        body->transform()->SetPosition(at);
        // Two steps give physics time to notice the new position and the triggers time to respond.
        Step(2, kDt);
    }
    // Goes to (10, 1, 10), clear of the volumes, then into the giver's trigger and out again. The
    // conversation he opens stays open for ReadTalk.
    void Visit() {
        Teleport(kSpawn + Vector3(10.f, 0.f, 10.f));
        Teleport(kGiverAt + Vector3(0.f, 1.f, 0.f));
        Teleport(kSpawn + Vector3(10.f, 0.f, 10.f));
    }
    // Reads the open conversation to its end; the number of lines read.
    int ReadTalk() {
        int lines = 0;
        // The limit of 20 is far above a two-line talk and stops the loop if the conversation
        // never closes.
        for (; animator->GetBool("ShowDLG") && lines < 20; ++lines) ui->NextDialouge();
        return lines;
    }

    // ---- the gang ---------------------------------------------------------------------------

    // Kills a gang member with a shot's damage, as the player's gun would.
    void Shoot(ManAI* man) { man->TakeDamage(200, Vector3::zero, false); }

    // Counts exact matches since SetUp, so a message with extra text around it isn't included.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logs) n += l == text;
        return n;
    }
    // A running figure to compare before and after an action; the number by itself says little.
    int OneShots() const { return static_cast<int>(sounds->aud->voices().oneShots.size()); }
    // Live objects of that name, in creation order.
    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        // The true includes inactive objects, so hidden ones are found as well.
        for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
            // Objects already marked destroyed may still turn up in the search, so they are
            // skipped here.
            if (!t->gameObject()->IsDestroyed() && t->gameObject()->name() == name) out.push_back(t->gameObject());
        }
        return out;
    }

    std::vector<std::string> logs;
    GameObject* body = nullptr;
    GameObject* crosshairs = nullptr;
    AudioManager* sounds = nullptr;
    FxManager* fx = nullptr;
    AIManager* crowd = nullptr;
    Inventory* shop = nullptr;
    Mission* giver = nullptr;
    MissionControl* story = nullptr;
    Animator* talker = nullptr;
    GameObject* carMission = nullptr;
    GameObject* deliveryMarker = nullptr;
    VehicleParent* deliveryCar = nullptr;
    GameObject* park = nullptr;
    GameObject* collectibles = nullptr;
    GameObject* battery = nullptr;
    GameObject* gang = nullptr;
    // In the order they were made, from x = -43 to x = -37.
    std::vector<ManAI*> members;
    MeshRenderer* jailNumber = nullptr;
    std::vector<Transform*> devices;
    // Index i holds the director's cut scene i + 1.
    GameObject* cutScene[3] = {};
    GameObject* cutSceneTrigger = nullptr;
    // Not a constant: a test can move it, but must do so before BuildStory, which reads it when
    // placing the volume.
    Vector3 introTriggerAt = kSpawn + Vector3(0.f, 0.f, -6.f);  // where the intro's "CutS" stands
    GameObject* prisonMike = nullptr;
    GameObject* jailDoor = nullptr;
    GameObject* richieDoor = nullptr;
    GameObject* slavMusic = nullptr;
    GameObject* kirilPs = nullptr;
    GameObject* policeLights = nullptr;
    GameObject* kirilCarLocation = nullptr;

private:
    // 88200 samples at 44100 Hz give a 2 s clip with one channel.
    static std::shared_ptr<AudioClip> Clip(const char* name) { return AudioClip::Create(name, 88200, 1, 44100); }

    void BuildSoundBank() {
        GameObject* bankObj = GameObject::Create("AudioManager");
        // The source sits on the same object as the manager and is added first, so it is there
        // when the manager starts. It doesn't play by itself, which keeps stray sounds out of the
        // tests.
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        GameObject* music = GameObject::Create("Gang Music");
        // The gang's music has a source on an object of its own, so it can play and stop apart
        // from the one-shot sounds.
        AudioSource* gangMusic = music->AddComponent<AudioSource>([](AudioSource& s) {
            s.playOnAwake = false;
            s.clip = AudioClip::Create("gang", 44100, 1, 44100);
        });
        sounds = bankObj->AddComponent<AudioManager>([&](AudioManager& b) {
            b.golfHit = Clip("golfHit");
            b.missionComplete = Clip("missionComplete");
            b.shockSound = Clip("shock");
            b.gangMusic = gangMusic;
        });
    }

    void BuildDayCycle() {
        auto day = AnimationClip::Create(FxManager::kDayNightState, 600.f, true);
        // The clock runs from 0 to 24 over 600 s, so 25 s make an hour and the clock reads 6 after
        // 150 s. The empty path addresses the FxManager on the animator's own object.
        day->AddCurve<FxManager>("", "MyTime", AnimationCurve::Linear(0.f, 0.f, 600.f, 24.f));
        auto sky = std::make_shared<AnimatorController>("Sky");
        sky->AddLayer("Base Layer").AddState(FxManager::kDayNightState, day);
        GameObject* fxObj = GameObject::Create("FxManager");
        // The animator and its controller are set up before the FxManager whose time they drive.
        fxObj->AddComponent<Animator>()->SetRuntimeAnimatorController(sky);
        fx = fxObj->AddComponent<FxManager>();
    }

    // A trigger box whose `at` is a world position whether or not it has a parent: the parent is
    // set first and the world position after it.
    static GameObject* Volume(const std::string& name, Vector3 at, Vector3 size, Transform* parent = nullptr) {
        GameObject* v = GameObject::Create(name);
        if (parent) v->transform()->SetParent(parent, false);
        v->transform()->SetPosition(at);
        v->AddComponent<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(size);
            b.SetIsTrigger(true);
        });
        return v;
    }

    static const Prefab* DeliveryCarTemplate() {
        // Registered once per process, because the static local outlives the single test.
        static const Prefab* p = Prefab::Register("Test Delivery Car", [] {
            TestCar car = BuildTestCar();
            car.root->SetName("Test Delivery Car");
            car.vp->Cull = false;
            return car.root;
        });
        return p;
    }
    static const Prefab* TaxiTemplate() {
        static const Prefab* p = Prefab::Register("Test Story Taxi", [] {
            TestCar car = BuildTestCar();
            // The name differs from the delivery car's, so a search by name can tell the two kinds
            // of car apart.
            car.root->SetName("Test Story Taxi");
            car.vp->Cull = false;
            return car.root;
        });
        return p;
    }

    // Builds one member under the gang's object, which must already exist. He is active only once
    // that object is, so the whole gang appears together.
    ManAI* GangMember(Vector3 at) {
        GameObject* go = GameObject::Create("Gangster");
        go->SetTag("PPL");
        go->transform()->SetParent(gang->transform(), false);
        go->transform()->SetPosition(at);
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetIsTrigger(true);
            // Centre 0.9 and height 1.8 put the capsule between the feet at 0 and the head at 1.8.
            c.SetCenter({0.f, 0.9f, 0.f});
            c.SetHeight(1.8f);
            c.SetRadius(0.35f);
        });
        go->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        GameObject* limb = GameObject::Create("Hips");
        limb->transform()->SetParent(go->transform(), false);
        // A single kinematic limb is all the skeleton he gets; the Culler below uses it as its
        // root.
        limb->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        limb->AddComponent<SphereCollider>();
        ManAI* man = go->AddComponent<ManAI>([](ManAI& m) {
            m.Randomise = false;
            m.IsIdle = true;
            m.IsGangsta = true;
            // Marks him as one of the story's gang by its own id.
            m.gangID = ManAI::kStoryGang;
        });
        GameObject* skin = GameObject::Create("Skin");
        skin->transform()->SetParent(go->transform(), false);
        skin->AddComponent<Culler>([&](Culler& c) { c.root = limb->transform(); });
        return man;
    }

    void BuildGiver() {
        auto graph = std::make_shared<AnimatorController>("Giver");
        // Triggers alone, with no transitions: the giver's code can set them, and the figure stays
        // in its one state.
        for (const char* t : {"Talk1", "Talk2", "Talk3", "Talk4", "Idle"}) graph->AddTrigger(t);
        graph->AddLayer("Base").AddState("Idle");

        GameObject* giverObj = GameObject::Create("Giver");
        giverObj->transform()->SetPosition(kGiverAt);
        giverObj->SetActive(false);  // the scene holds him until the intro has run
        giverObj->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({4.f, 3.f, 4.f});
            b.SetIsTrigger(true);
        });
        GameObject* figure = GameObject::Create("Giver Body");
        figure->transform()->SetParent(giverObj->transform(), false);
        talker = figure->AddComponent<Animator>();
        talker->SetRuntimeAnimatorController(graph);
        GameObject* look = GameObject::Create("Cam Target");
        look->transform()->SetParent(giverObj->transform(), false);
        // 1.7 m above the giver's origin, about eye level, is where the talk's camera target sits.
        look->transform()->SetLocalPosition({0.f, 1.7f, 0.f});

        carMission = GameObject::Create("Car Mission");
        // The mission's holder is off, so the delivery car and its marker beneath it stay hidden
        // until it is switched on.
        carMission->SetActive(false);
        deliveryMarker = GameObject::Create("Delivery Marker");
        deliveryMarker->transform()->SetParent(carMission->transform(), false);
        TestCarShape shape;
        shape.pos = kCarAt;
        TestCar car = BuildTestCar(shape);
        // The car is built at its place and then parented with its world pose kept, so it stays at
        // kCarAt.
        car.root->transform()->SetParent(carMission->transform(), true);
        car.vp->Cull = false;
        // The flag that sets this car apart from the others built from the same test car.
        car.vp->carToDeliver = true;
        deliveryCar = car.vp;
        // Stands on its own and not under the mission, so it is active from the start, 30 m ahead
        // of the car.
        park = Volume("Park Zone", kParkAt, {8.f, 4.f, 8.f});
        park->SetTag("Park");
        kirilCarLocation = GameObject::Create("Kiril Car Location");
        kirilCarLocation->transform()->SetPosition(kKirilCarAt);
        kirilCarLocation->transform()->SetEulerAngles({0.f, 45.f, 0.f});

        collectibles = GameObject::Create("Collectibles");
        // Switched off as a group: the three volumes become live together when the holder does.
        collectibles->SetActive(false);
        for (Vector3 at : kCollectibles) Volume("CLT", at, {1.5f, 2.f, 1.5f}, collectibles->transform());
        battery = GameObject::Create("Battery Mission");
        battery->SetActive(false);
        Volume("CLT", kBatteryAt, {1.5f, 2.f, 1.5f}, battery->transform());

        // Centred 1 m up with a height of 4, so it spans y from -1 to 3 and a body standing on the
        // ground is inside.
        gang = Volume("GANG", kGangAt + Vector3(0.f, 1.f, 0.f), {12.f, 4.f, 12.f});
        // Off before the members are added, so they are created under an inactive parent.
        gang->SetActive(false);
        // Places the members at x = -43, -40 and -37, z = 62, all inside the 12 m volume around
        // (-40, 60).
        for (int i = 0; i < kGangSize; ++i) members.push_back(GangMember(kGangAt + Vector3(3.f * i - 3.f, 0.f, 2.f)));

        jailNumber = GameObject::Create("Jail Number")->AddComponent<MeshRenderer>();
        for (int i = 0; i < 4; ++i) {
            GameObject* d = GameObject::Create("Device " + std::to_string(i));
            // A row 5 m apart at z = 90, beyond the collectibles and the giver.
            d->transform()->SetPosition({5.f * i, 1.f, 90.f});
            devices.push_back(d->transform());
        }

        // Comes last because the lambda copies pointers to everything built above.
        giver = giverObj->AddComponent<Mission>([&](Mission& m) {
            m.TalkerAnim = talker;
            m.camtarget = look->transform();
            // One talk of two lines for each step, so reading a talk takes a known number of
            // presses.
            for (int s = 0; s < kSteps; ++s) m.AllDialogues.push_back(Dialogue{{Line(s, 0), Line(s, 1)}});
            m.carMission = carMission;
            m.objectCollectMission = collectibles;
            m.batteryCollectMission = battery;
            m.gangMission1 = gang;
            m.jailNumber = jailNumber;
            for (Transform* d : devices) m.devices.push_back(d);
        });
    }

    void BuildStoryDirector() {
        auto Obj = [](const char* name, bool on) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(on);
            return go;
        };
        // The temporary string lives until the end of the whole expression, so its c_str() is
        // valid for the length of the call.
        for (int i = 0; i < 3; ++i) cutScene[i] = Obj(("Cut Scene " + std::to_string(i + 1)).c_str(), false);
        GameObject* skip = GameObject::Create("Skip");
        skip->transform()->SetParent(cutScene[0]->transform(), false);
        // The position is taken from introTriggerAt at this moment; changing that member later
        // moves nothing.
        cutSceneTrigger = Volume("CutS", introTriggerAt, {3.f, 3.f, 3.f});
        // These objects begin switched on and the police lights off, so a test can see which of
        // them the director changes.
        prisonMike = Obj("Prison Mike", true);
        jailDoor = Obj("Jail Door", true);
        richieDoor = Obj("Richie Door", true);
        slavMusic = Obj("Giver Music", true);
        kirilPs = Obj("Giver Sparkles", true);
        policeLights = Obj("Police Lights", false);
        // Every object named here is made before this call, in this method or in BuildGiver, as
        // the lambda reads the pointers at once.
        story = GameObject::Create("Story")->AddComponent<MissionControl>([&](MissionControl& s) {
            s.missions = {giver};
            s.CutScene1 = cutScene[0];
            s.CutScene2 = cutScene[1];
            s.CutScene3 = cutScene[2];
            s.cutSceneTrigger = cutSceneTrigger;
            s.prisonMike = prisonMike;
            s.jailDoor = jailDoor;
            s.RichieDoor = richieDoor;
            s.slavMusic = slavMusic;
            s.kirilPs = kirilPs;
            s.policeDepLights = policeLights;
            s.kirilCarLocation = kirilCarLocation->transform();
            // Thirteen goals, 0 to 12, with the text matching the index: goal 2 reads "Goal 2" on
            // the HUD.
            for (int g = 0; g <= 12; ++g) s.missionGoals.push_back("Goal " + std::to_string(g));
        });
    }
};
