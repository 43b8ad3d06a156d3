// Two runs through the first steps of the story on the small story world, played as the
// player would: walking by the body's controller, the dialogue's next button, the drive
// button and the pedals, shots through the hit table, and a save point.
//   1. A new game: the intro by the spawn, skipped; the waypoint to the giver; his talk; the
//      delivery car driven into the "Park" volume; a save: "STRY" 1.
//   2. From "STRY" 2 with 3000: the three collectibles, the payment, the battery, the gang
//      alerted and shot down; a save: "STRY" 6.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StoryFixture.h"
#include "engine/physics/Physics.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "shared/HitRoutes.h"
#include "vehicles/GasMotor.h"
#include "vehicles/GearboxTransmission.h"

namespace {

constexpr float kWalkSpeed = 5.f;  // m/s, the mover's walk

class StoryRun : public StoryFixture {
protected:
    void Build(int stry, int money) {
        BuildStory(stry, 0, money);
        pedals = hud->AddComponent<MobileInput>();
        save = GameObject::Create("Save Point");
        save->transform()->SetPosition(kSavePoint);
        save->SetTag("Save");
        save->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({2.f, 3.f, 2.f});
            b.SetIsTrigger(true);
        });
        Step(1, kDt);
    }

    // Walks the body towards `to` (on the ground plane) until it is within 0.4 m, `done`
    // holds, or `seconds` pass; whether it got there or `done` held.
    bool WalkTo(Vector3 to, float seconds = 30.f, const std::function<bool()>& done = {}) {
        CharacterController* cc = body->GetComponent<CharacterController>();
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done && done()) return true;
            Vector3 d = to - body->transform()->position();
            d.y = 0.f;
            if (d.magnitude() < 0.4f) return true;
            if (body->activeInHierarchy()) cc->Move(d.normalized() * std::min(kWalkSpeed * kDt, d.magnitude()) + Vector3(0.f, -0.2f, 0.f));
            Step(1, kDt);
        }
        return done && done();
    }
    bool Talking() const { return animator->GetBool("ShowDLG"); }
    // Walks to the giver until his talk opens, and reads it to the end.
    void TalkToGiver() {
        ASSERT_TRUE(WalkTo(kGiverAt, 30.f, [this] { return Talking(); })) << "the giver's talk opened";
        ASSERT_GT(ReadTalk(), 0);
    }
    void StepAwayFromGiver() { ASSERT_TRUE(WalkTo(kGiverAt + Vector3(0.f, 0.f, -6.f))); }

    // The delivery car gets an engine, a gearbox, its input bridge and a door zone.
    void GiveTheDeliveryCarADriveTrain() {
        GameObject* root = deliveryCar->gameObject();
        auto Part = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(root->transform(), false);
            go->AddComponent<DriveForce>();
            return go;
        };
        GearboxTransmission* box = Part("Transmission")->AddComponent<GearboxTransmission>([&](GearboxTransmission& g) {
            for (Suspension* s : root->GetComponentsInChildren<Suspension>(true)) g.outputDrives.push_back(s->gameObject()->GetComponent<DriveForce>());
            g.gears = {{-4.f}, {0.f}, {4.f}, {2.6f}, {1.8f}};
            g.startGear = 1;
            g.automatic = true;
        });
        GasMotor* engine = Part("Engine")->AddComponent<GasMotor>([&](GasMotor& e) {
            e.inertia = 0.f;
            e.torqueCurve = AnimationCurve::Linear(0, 1, 7, 0.6f);
            e.outputDrives = {box->gameObject()->GetComponent<DriveForce>()};
            e.transmission = box;
        });
        deliveryCar->engine = engine;
        GameObject* seat = GameObject::Create("Driver");
        seat->transform()->SetParent(root->transform(), false);
        seat->SetActive(false);
        root->AddComponent<MobileInputGet>([&](MobileInputGet& m) {
            m.useAccelerometer = false;
            m.man = seat;
        })->SetEnabled(false);
        GameObject* door = GameObject::Create("Door Zone");
        door->SetTag("CDoor");
        door->transform()->SetParent(root->transform(), false);
        door->transform()->SetLocalPosition({-2.f, 0.f, 0.f});
        door->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({2.f, 2.f, 3.f});
            b.SetIsTrigger(true);
        });
    }

    // A shot from the body's eyes at the member's chest, through the hit table as the gun's.
    void ShootAt(ManAI* man) {
        const Vector3 eye = body->transform()->position() + Vector3(0.f, 0.8f, 0.f);
        const Vector3 aim = (man->transform()->position() + Vector3(0.f, 1.f, 0.f) - eye).normalized();
        auto hit = Physics::Raycast(eye, aim, 100.f, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide);
        ASSERT_TRUE(hit.has_value());
        Collider* col = hit->collider.get();
        ASSERT_NE(col, nullptr);
        const HitRoutes& routes = HitRoutes::Get();
        const HitRow& row = routes.Find(HitSource::Gun, *col->gameObject());
        const HitWeapon rifle{WeaponType::Rifle, 40, 100, 200};
        routes.Deliver(row, ShotHit(row, rifle, eye, aim, *col, hit->point, hit->normal));
    }

    static inline const Vector3 kSavePoint{15.f, 1.f, -15.f};
    MobileInput* pedals = nullptr;
    GameObject* save = nullptr;
};

TEST_F(StoryRun, aNewGameFromTheIntroToTheDeliveredCar) {
    Build(0, 100);
    GiveTheDeliveryCarADriveTrain();

    // The new game's spawn: a few steps back into the intro's volume.
    WalkTo(kSpawn + Vector3(0.f, 0.f, -6.f), 5.f, [this] { return cutScene[0]->activeSelf(); });
    ASSERT_LT(Vector3::Distance(body->transform()->position(), kSpawn), 6.5f);
    ASSERT_TRUE(cutScene[0]->activeSelf()) << "the intro plays";
    Step(static_cast<int>(3.f / kDt), kDt);
    story->gameObject()->SendMessage("EndCutScene");  // the skip control
    ASSERT_FALSE(cutScene[0]->activeSelf());
    ASSERT_TRUE(body->activeSelf());

    // The waypoint leads to the giver.
    ASSERT_TRUE(gm->worldMarker->gameObject()->activeSelf());
    ASSERT_TRUE(WalkTo(gm->worldMarker->position(), 30.f, [this] { return Talking(); }));
    EXPECT_EQ(ui->dlgText->text(), Line(0, 0));
    ReadTalk();
    EXPECT_EQ(story->currGoal, 1);
    EXPECT_EQ(ui->missionText->text(), "Goal 1");
    ASSERT_TRUE(carMission->activeSelf());
    EXPECT_FALSE(cutSceneTrigger->activeSelf());

    // To the car's door, the drive button, and the pedal down to the "Park" volume.
    ASSERT_TRUE(WalkTo(deliveryCar->transform()->position() + Vector3(-2.f, 0.f, 0.f), 30.f,
                       [this] { return ui->driveButton->activeSelf(); }));
    ui->EnterExitCar();
    ASSERT_TRUE(gm->InTheCar);
    bool parked = false;
    for (int i = 0; i < static_cast<int>(20.f / kDt) && !parked; ++i) {
        pedals->SetAccel(1.f);
        Step(1, kDt);
        parked = giver->currDlg == 1;
    }
    ASSERT_TRUE(parked) << "the car reached the Park volume; it stands at " << deliveryCar->transform()->position().z;
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    EXPECT_FALSE(deliveryCar->carToDeliver);
    pedals->SetAccel(0.f);
    pedals->SetBrake(1.f);
    Step(static_cast<int>(2.f / kDt), kDt);
    ui->EnterExitCar();
    ASSERT_FALSE(gm->InTheCar);
    Step(2, kDt);

    ASSERT_TRUE(WalkTo(kSavePoint, 40.f, [this] { return ui->taskCompleteTxt->text() == "Game Saved!"; }));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Story, -1), 1);
}

TEST_F(StoryRun, fromStepTwoToTheGangShotDown) {
    Build(2, 3000);
    TalkToGiver();
    ASSERT_EQ(story->currGoal, 3);
    EXPECT_EQ(ui->timerTxt->text(), "0/3 Collected");

    for (Vector3 at : kCollectibles) ASSERT_TRUE(WalkTo(at));
    EXPECT_EQ(giver->currDlg, 3);
    EXPECT_EQ(ui->timerTxt->text(), "");

    TalkToGiver();  // arms the payment
    StepAwayFromGiver();
    Step(static_cast<int>(1.f / kDt), kDt);
    TalkToGiver();  // pays and tells of the battery
    EXPECT_EQ(bank->MyMoney, 0);
    EXPECT_EQ(giver->currDlg, 4);
    EXPECT_EQ(ui->missionText->text(), "Goal 5");

    ASSERT_TRUE(WalkTo(kBatteryAt));
    EXPECT_EQ(giver->currDlg, 5);

    TalkToGiver();
    ASSERT_TRUE(gang->activeSelf());
    ASSERT_TRUE(WalkTo(kGangAt + Vector3(0.f, 0.f, -4.f), 30.f, [this] { return story->aliveGangstas == kGangSize; }));
    for (ManAI* m : members) {
        for (int shot = 0; shot < 5 && m->IsAlive; ++shot) {
            ShootAt(m);
            Step(5, kDt);
        }
        EXPECT_FALSE(m->IsAlive);
    }
    EXPECT_EQ(story->aliveGangstas, 0);
    EXPECT_EQ(giver->currDlg, 6);
    EXPECT_EQ(Logged("All Killed"), 1);

    ASSERT_TRUE(WalkTo(kSavePoint, 60.f, [this] { return ui->taskCompleteTxt->text() == "Game Saved!"; }));
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Story, -1), 6);
}

}  // namespace
