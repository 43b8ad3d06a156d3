// The world's moving props as the world scene builds them: the wheel's seats level as it
// turns, the turntable turning, the windmills and signs spinning, and the billboards
// turning to a player who walks up to them, run by the world's own repeating call.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "activities/FerrisWheel.h"
#include "activities/ObjectRotater.h"
#include "activities/Rotate.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "interface/BillboardManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class WorldProps : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-world-props"));
        Time::SetFixedDeltaTime(kDt);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kDt);
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Step(5, kDt);
    }
};

TEST_F(WorldProps, theWheelTurnsWithItsSeatsLevelAndTheOtherPropsSpin) {
    const GameObject* ride = GameObject::Find("Ferris Wheel");
    ASSERT_NE(ride, nullptr);
    const FerrisWheel* keeper = ride->GetComponent<FerrisWheel>();
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(keeper->seats.size(), 12u);
    const Transform* wheel = ride->transform()->Find("Wheel");
    ASSERT_NE(wheel, nullptr);
    const ObjectRotater* spinners = GameObject::Find("Prop Spinners")->GetComponent<ObjectRotater>();
    // The wheel, three windmills, two signs and the showroom's two fans.
    EXPECT_EQ(spinners->objectsToRotate.size(), 8u);
    const Quaternion wheelStart = wheel->rotation();
    const GameObject* deckObj = GameObject::Find("Turntable Deck");
    const Transform* deck = deckObj ? deckObj->transform() : nullptr;
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(deck->GetComponent<Rotate>(), nullptr);
    const Quaternion deckStart = deck->rotation();
    const Vector3 seatStart = keeper->seats[3]->position();
    Step(100, kDt);
    EXPECT_GT(Quaternion::Angle(wheel->rotation(), wheelStart), 10.f);
    for (const Ref<Transform>& seat : keeper->seats) {
        EXPECT_LT(Quaternion::Angle(seat->rotation(), Quaternion::identity), 0.01f) << seat->name();
    }
    EXPECT_GT(Vector3::Distance(keeper->seats[3]->position(), seatStart), 1.f) << "the seats ride round";
    EXPECT_GT(Quaternion::Angle(deck->rotation(), deckStart), 30.f) << "the turntable turns";
}

TEST_F(WorldProps, billboardsTurnToThePlayerOnlyWhenHeComesNear) {
    BillboardManager* boards = GameObject::Find("Billboards")->GetComponent<BillboardManager>();
    ASSERT_NE(boards, nullptr);
    ASSERT_GE(boards->billboards.size(), 6u);
    EXPECT_TRUE(boards->IsInvoking("UpdateBillBoard")) << "the world runs it";
    PlayerController* player = GameManager::Instance()->player.get();
    GameObject* board = boards->billboards[1].get();  // by the fairground
    const Vector3 at = board->transform()->position();
    const float yawBefore = board->transform()->eulerAngles().y;
    // Far off to the south-east: nothing turns.
    player->transform()->SetPosition(at + Vector3(60.f, 1.f, -60.f));
    Step(40, kDt);  // the world's call runs from half a second in
    EXPECT_NEAR(Mathf::DeltaAngle(board->transform()->eulerAngles().y, yawBefore), 0.f, 1e-3f);
    // Near, to its south-west: it faces him within a tenth of a second, upright.
    player->transform()->SetPosition(at + Vector3(-20.f, 1.f, -20.f));
    Step(6, kDt);
    const Vector3 e = board->transform()->eulerAngles();
    ASSERT_LT(Vector3::Distance(player->transform()->position(), at), 40.f) << "the body stayed where it was put";
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 225.f), 0.f, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0.f), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0.f), 0.f, 1e-3f);
}

TEST_F(WorldProps, turningSignsArePaintedAndBillboardsCarryTheirPictureBothWays) {
    // A world-space label draws over the box it sits on, so the faces round a turning sign
    // would show through one another, mirrored: the turning props carry painted panels.
    const ObjectRotater* spinners = Object::FindObjectOfType<ObjectRotater>();
    ASSERT_NE(spinners, nullptr);
    for (const Spinner& s : spinners->objectsToRotate) {
        ASSERT_TRUE(s.obj);
        EXPECT_TRUE(s.obj->gameObject()->GetComponentsInChildren<Text>(true).empty()) << s.obj->name();
    }
    const BillboardManager* boards = Object::FindObjectOfType<BillboardManager>();
    ASSERT_NE(boards, nullptr);
    for (const Ref<GameObject>& b : boards->billboards) {
        const Transform* front = b->transform()->Find("Picture");
        const Transform* back = b->transform()->Find("Picture Back");
        ASSERT_TRUE(front && back);
        EXPECT_EQ(front->GetComponent<MeshRenderer>()->sharedMaterial(), back->GetComponent<MeshRenderer>()->sharedMaterial());
        EXPECT_LT(Vector3::Dot(front->forward(), back->forward()), -0.999f) << "facing opposite ways";
    }
}

}  // namespace
