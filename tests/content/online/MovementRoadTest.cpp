// Movement across two clients of one room: what Ann does with her stances, jump, aim and
// view, Bob's copy of her shows — the body's pose and capsule for each stance, the jump, the
// aim pose, and the head then the body turning after her view. Ann's own side is checked
// too: the camera eases to each stance's height, the left control key crouches, the arms
// take the scope pose of the gun in hand, and leaving the aim for a vehicle tells nobody.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/online/MatchArmsGraph.h"
#include "content/online/MatchScene.h"
#include "content/online/PlainMatch.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "content/online/FloorMatchScene.h"
#include "online/player/AvatarIk.h"
#include "online/player/BodyStance.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"

using namespace match_bed;
using floor_match::CopyOf;
using floor_match::RegisterMatchWithFloor;

namespace {

constexpr int kParkour = 2;

MPPlayerController* Mine() { return Own<MPPlayerController>(); }


struct Pose {
    bool crouch = false, prone = false;
    int axis = 0;
    Vector3 centre;
    float height = 0;
};
Pose BodyOf(const MPPlayerController& p) {
    Pose s;
    const Animator* a = p.avatarAnim.get();
    s.crouch = a && a->GetBool("Crouch");
    s.prone = a && a->GetBool("Prone");
    if (const auto* c = p.avatar->gameObject()->GetComponent<CapsuleCollider>()) {
        s.axis = c->direction();
        s.centre = c->center();
        s.height = c->height();
    }
    return s;
}

class MovementRoad : public testing::Test {
protected:
    void SetUp() override {
        RegisterMatchWithFloor();
        ASSERT_TRUE(floor_match::AnnAndBob(bed, a, b, kParkour));
    }

    // Runs `toggle` on Ann's own copy, lets two frames carry it, and reads Bob's copy of her.
    Pose AfterAnn(void (MPPlayerController::*toggle)()) {
        a->Run([toggle] {
            (Mine()->*toggle)();
            return 0;
        });
        EXPECT_TRUE(bed.Frames(2));
        return b->Run([] { return BodyOf(*CopyOf("Ann")); });
    }

    // Frames until Bob's copy of Ann has read the view yaw `yaw` off her stream (it comes at
    // the service's send rate, not every frame).
    bool UntilBobReads(float yaw) {
        for (int i = 0; i < 60; ++i) {
            if (!bed.Frame()) return false;
            if (b->Run([yaw] { return std::abs(Mathf::DeltaAngle(CopyOf("Ann")->yRot, yaw)) < 0.01f; })) return true;
        }
        return false;
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
};

void ExpectStance(const Pose& got, BodyStance stance, const char* step) {
    const BodyCapsule& row = CapsuleFor(stance);
    EXPECT_EQ(got.crouch, stance == BodyStance::Crouching) << step;
    EXPECT_EQ(got.prone, stance == BodyStance::Prone) << step;
    EXPECT_EQ(got.axis, row.axis) << step;
    EXPECT_EQ(got.centre, row.centre) << step;
    EXPECT_FLOAT_EQ(got.height, row.height) << step;
}

TEST_F(MovementRoad, bobsCopyOfAnnTakesEachStanceAndCapsule) {
    ExpectStance(b->Run([] { return BodyOf(*CopyOf("Ann")); }), BodyStance::Standing, "at first");
    ExpectStance(AfterAnn(&MPPlayerController::Crouch), BodyStance::Crouching, "crouch");
    ExpectStance(AfterAnn(&MPPlayerController::Prone), BodyStance::Prone, "prone from crouch");
    // Crouch while prone goes straight to crouch, with CrouchAvatar.
    const int crouches = b->CountLogged("crouch of Ann");
    ExpectStance(AfterAnn(&MPPlayerController::Crouch), BodyStance::Crouching, "crouch from prone");
    EXPECT_EQ(b->CountLogged("crouch of Ann"), crouches + 1);
    ExpectStance(AfterAnn(&MPPlayerController::Crouch), BodyStance::Standing, "stand from crouch");
    ExpectStance(AfterAnn(&MPPlayerController::Prone), BodyStance::Prone, "prone");
    ExpectStance(AfterAnn(&MPPlayerController::Prone), BodyStance::Standing, "stand from prone");
    // Ann's own copy sends only to the others: she never sees her own body's calls.
    EXPECT_EQ(a->CountLogged("crouch of Ann"), 0);
}

TEST_F(MovementRoad, annsCameraEasesToEachStanceHeightAtFiveMetresASecond) {
    auto height = [this] {
        return a->Run([] { return Mine()->fpsCam->transform()->parent()->localPosition().y; });
    };
    EXPECT_NEAR(height(), 1.8f, 1e-4f);
    // The left control key crouches, as the crouch button does.
    MatchBed::Play(*a, InputScript().Key(1, "left ctrl", true).Key(2, "left ctrl", false));
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_TRUE(a->Run([] { return Mine()->IsCrouching; }));
    // On the way down, 5 m/s: one frame's worth each frame.
    const float before = height();
    ASSERT_TRUE(bed.Frames(1));
    EXPECT_GT(before, 1.f);
    EXPECT_NEAR(height(), std::max(1.f, before - 5.f * bed.frameSeconds()), 1e-4f);
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_NEAR(height(), 1.f, 1e-4f);
    a->Run([] {
        Mine()->Prone();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_NEAR(height(), 0.5f, 1e-4f);
    ExpectStance(b->Run([] { return BodyOf(*CopyOf("Ann")); }), BodyStance::Prone, "prone");
}

TEST_F(MovementRoad, annsJumpReachesBobsCopyOnceAndDipsHerArmsUnlessSheAims) {
    auto armsJumped = [this] {
        return a->Run([] {
            const Animator* arms = Mine()->anim.get();
            return arms->GetCurrentAnimatorStateInfo(0).IsName("Jump") || arms->GetNextAnimatorStateInfo(0).IsName("Jump");
        });
    };
    ASSERT_TRUE(a->Run([] { return Mine()->charCtrl->isGrounded(); }));
    MatchBed::Play(*a, InputScript().Key(1, "space", true).Key(2, "space", false));
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_TRUE(armsJumped());
    EXPECT_EQ(b->CountLogged("jump of Ann"), 1);
    EXPECT_EQ(a->CountLogged("jump of Ann"), 0);
    // Landed and aiming: the others still see the jump, her arms stay on the sights.
    ASSERT_TRUE(bed.Seconds(2.0));
    ASSERT_TRUE(a->Run([] {
        Mine()->Aim();
        return Mine()->IsAiming && Mine()->charCtrl->isGrounded();
    }));
    ASSERT_TRUE(bed.Frames(2));
    MatchBed::Play(*a, InputScript().Key(1, "space", true).Key(2, "space", false));
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_FALSE(armsJumped());
    EXPECT_EQ(b->CountLogged("jump of Ann"), 2);
}

TEST_F(MovementRoad, aSecondPressInTheAirIsToldButLeavesHerArmsAlone) {
    ASSERT_TRUE(a->Run([] { return Mine()->charCtrl->isGrounded(); }));
    MatchBed::Play(*a, InputScript().Key(1, "space", true).Key(2, "space", false));
    ASSERT_TRUE(bed.Frames(6));
    ASSERT_TRUE(a->Run([] {
        Mine()->anim->ResetTrigger("Jump");
        return !Mine()->charCtrl->isGrounded();
    }));
    MatchBed::Play(*a, InputScript().Key(1, "space", true).Key(2, "space", false));
    ASSERT_TRUE(bed.Frames(3));
    // Left set, the trigger would dip the arms a second time the moment she lands.
    EXPECT_FALSE(a->Run([] { return Mine()->anim->GetBool("Jump"); }));
    EXPECT_EQ(b->CountLogged("jump of Ann"), 2);
}

TEST_F(MovementRoad, annsAimReachesBobsCopyAndLeavingItForAVehicleTellsNobody) {
    a->Run([] {
        MPShooter* s = Mine()->GetShooter();
        s->SwitchWeaponDirectly(4);
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    a->Run([] {
        Mine()->Aim();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_TRUE(a->Run([] {
        const Animator* arms = Mine()->anim.get();
        return arms->GetBool("AimSniper") && !arms->GetBool("Aim");
    }));
    EXPECT_TRUE(b->Run([] {
        const MPPlayerController* ann = CopyOf("Ann");
        return ann->IsAiming && ann->avatarAnim->GetBool("IsAiming") && ann->avik->IsAiming;
    }));
    // The scope pose narrows Ann's view to the 4x sight and hides the arms' rest.
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_NEAR(a->Run([] { return Mine()->fpsCam->fieldOfView; }), MatchArmsGraph::kScopeFov, 0.01f);

    a->Run([] {
        Mine()->ResetFov();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_FALSE(a->Run([] { return Mine()->IsAiming; }));
    // Nothing was sent: Bob's copy still aims.
    EXPECT_TRUE(b->Run([] { return CopyOf("Ann")->IsAiming; }));
}

TEST_F(MovementRoad, annTurnsNinetyDegreesAndBobSeesTheHeadFollowThenTheBody) {
    const float start = a->Run([] { return Mine()->look->yaw; });
    auto annOnBob = [this] {
        return b->Run([] {
            const MPPlayerController* ann = CopyOf("Ann");
            return std::pair{ann->x, ann->avatar->eulerAngles().y};
        });
    };
    const float bodyAtStart = annOnBob().second;
    // 40 degrees: only the head.
    a->Run([start] {
        Look* l = Mine()->look.get();
        l->SetPitchYaw(0.f, start + 40.f);
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    ASSERT_TRUE(UntilBobReads(start + 40.f));
    ASSERT_TRUE(bed.Frames(1));
    auto [head, body] = annOnBob();
    EXPECT_NEAR(head, -40.f / 60.f * 1.75f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(bodyAtStart, body), 0.f, 0.01f);
    // On to 90: the body turns after the view, 300 degrees a second.
    a->Run([start] {
        Mine()->look->SetPitchYaw(0.f, start + 90.f);
        return 0;
    });
    ASSERT_TRUE(UntilBobReads(start + 90.f));
    ASSERT_TRUE(bed.Frames(3));
    const float turning = annOnBob().second;
    EXPECT_GT(Mathf::DeltaAngle(bodyAtStart, turning), 1.f);
    EXPECT_LT(Mathf::DeltaAngle(bodyAtStart, turning), 89.f);
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_NEAR(Mathf::DeltaAngle(bodyAtStart + 90.f, annOnBob().second), 0.f, 1.f);
    EXPECT_TRUE(b->Run([] { return CopyOf("Ann")->rotate_neck; }));
}

}  // namespace
