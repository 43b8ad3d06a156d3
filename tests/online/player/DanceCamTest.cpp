/*
 * Checks where the dance camera of a turned player settles after two steps, in the open and with a
 * wall behind him.
 */
#include "online/player/DanceCam.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace {

class DanceCamTest : public EngineFixture {
protected:
    // A player at (0, 0, 0) facing +x, and his dance camera.
    DanceCam* Cam() {
        GameObject* player = GameObject::Create("Player");
        player->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
        GameObject* cam = GameObject::Create("Dance Cam");
        cam->transform()->SetParent(player->transform(), false);
        return cam->AddComponent<DanceCam>();
    }
};

TEST_F(DanceCamTest, standsBehindAndAboveThePlayer) {
    DanceCam* cam = Cam();
    Step(2);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), {-4.f, 2.f, 0.f}), 1e-3f);
}

TEST_F(DanceCamTest, stopsAtAWallTwoMetresBehind) {
    GameObject* wall = GameObject::Create("Wall");
    // One metre thick about x -2.5, the box spans -3 to -2, so its near face is at -2. Six metres
    // tall about y 1, it reaches from -2 to 4 and covers the camera's height of 2.
    wall->transform()->SetPosition({-2.5f, 1.f, 0.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.f, 6.f, 6.f}); });
    DanceCam* cam = Cam();
    Step(2);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), {-2.f, 2.f, 0.f}), 1e-3f);
}

}  // namespace
