// Roadside billboards turning to the player: only nearer than the set distance, only about
// the vertical, whatever the heights.

#include "interface/BillboardManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

// Gives each test a player and a director that points at it. The manager is made by the first
// Board call, so a test has to place a board before it touches manager.
class Billboards : public EngineFixture {
protected:
    void SetUp() override {
        player = GameObject::Create("Player")->AddComponent<PlayerController>();
        // The player has to exist by now, because the setup callback copies the pointer into the
        // director.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });
        Step();
    }
    // A board facing north (+z) at `pos`, under a manager that lists it.
    GameObject* Board(Vector3 pos) {
        GameObject* board = GameObject::Create("Billboard");
        board->transform()->SetPosition(pos);
        // Boards placed in one test share a single manager, so one UpdateBillBoard call covers
        // them all.
        if (!manager) manager = GameObject::Create("Billboards")->AddComponent<BillboardManager>();
        manager->billboards.push_back(board);
        return board;
    }
    void PlayerAt(Vector3 p) { player->transform()->SetPosition(p); }

    PlayerController* player = nullptr;
    GameManager* gm = nullptr;
    BillboardManager* manager = nullptr;
};

// Expected yaw is the angle from +z towards +x, atan2(x, z) of the player's position: (10, 10)
// gives 45, and (-10, 0) gives -90, written here as 270. Height plays no part in the yaw but does
// in the distance: 40 across and 35 up is about 53, beyond the limit of 50.
struct BoardCase {
    const char* name;
    Vector3 player;  // the board stands at the origin, facing +z
    bool turns;
    float yaw;       // where it then faces (0 when it stays)
};
const BoardCase kBoards[] = {
    {"exactlyFiftyMetresStays", {50.f, 0.f, 0.f}, false, 0.f},
    {"justInsideFiftyTurns", {49.9f, 0.f, 0.f}, true, 90.f},
    {"behindItTurnsRightRound", {0.f, 0.f, -20.f}, true, 180.f},
    {"farAboveStaysUpright", {-10.f, 30.f, 0.f}, true, 270.f},
    {"farBelowStaysUpright", {10.f, -30.f, 10.f}, true, 45.f},
    {"heightCountsInTheDistance", {40.f, 35.f, 0.f}, false, 0.f},  // 53 m away in a straight line
};

class BillboardTurn : public Billboards, public testing::WithParamInterface<BoardCase> {};

TEST_P(BillboardTurn, facesThePlayerAboutTheVerticalOnlyWhenNear) {
    const BoardCase& c = GetParam();
    GameObject* board = Board(Vector3::zero);
    PlayerAt(c.player);
    manager->UpdateBillBoard();
    const Vector3 e = board->transform()->eulerAngles();
    // DeltaAngle compares across the wrap, so a read-back of 359.99 against 0 counts as 0.01 apart
    // rather than 359.99.
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.yaw), 0.f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0.f), 0.f, 1e-3f) << "upright";
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0.f), 0.f, 1e-3f) << "upright";
    if (c.turns) {
        // The picture side points at the player across the ground.
        Vector3 to = c.player;
        to.y = 0.f;
        EXPECT_GT(Vector3::Dot(board->transform()->forward(), to.normalized()), 0.9999f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BillboardTurn, testing::ValuesIn(kBoards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Billboards, eachBoardMeasuresItsOwnDistanceAndNothingRunsUnasked) {
    GameObject* near = Board({0.f, 0.f, 0.f});
    GameObject* far = Board({200.f, 0.f, 0.f});
    PlayerAt({0.f, 0.f, -30.f});
    Step(30);
    EXPECT_NEAR(near->transform()->eulerAngles().y, 0.f, 1e-3f) << "the component schedules nothing itself";
    manager->InvokeRepeating("UpdateBillBoard", 0.f, 0.1f);
    Step(10);
    EXPECT_NEAR(Mathf::DeltaAngle(near->transform()->eulerAngles().y, 180.f), 0.f, 0.05f);
    EXPECT_NEAR(far->transform()->eulerAngles().y, 0.f, 1e-3f);
}

TEST_F(Billboards, aLostBoardOrNoPlayerChangesNothing) {
    GameObject* gone = Board({0.f, 0.f, 5.f});
    GameObject* kept = Board({0.f, 0.f, -5.f});
    // The test leaves the destroyed board's entry in the list. It comes before kept, so the update
    // has to get past it to turn the second board.
    Object::Destroy(gone);
    Step();
    // The player now stands straight along +x from kept, hence the yaw of 90 below.
    PlayerAt({10.f, 0.f, -5.f});
    manager->UpdateBillBoard();
    EXPECT_NEAR(kept->transform()->eulerAngles().y, 90.f, 0.05f);
    Object::Destroy(player->gameObject());
    Step();
    // Clears the earlier 90 so that any turn made without a player would show up.
    kept->transform()->SetEulerAngles({0.f, 0.f, 0.f});
    manager->UpdateBillBoard();
    EXPECT_NEAR(kept->transform()->eulerAngles().y, 0.f, 1e-3f);
}

}  // namespace
