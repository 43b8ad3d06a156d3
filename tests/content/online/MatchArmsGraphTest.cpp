// The first-person arms' graph on the real player template: its parameters and states, each
// gun's aimed pose putting that gun's own sights on the middle of the view, the scopes'
// narrow views and reticle, and walking and sprinting from the stick's floats.

#include "content/online/MatchArmsGraph.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/online/MPPlayerTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "support/EngineFixture.h"

namespace {

// Sixty steps make one second, so the waits below read as time: 90 steps are 1.5 s, 30 are half a
// second and 3 are 0.05 s.
constexpr float kDt = 1.f / 60.f;

// Builds a new player for each test and borrows pointers into it; nothing here deletes them.
class ArmsGraph : public EngineFixture {
protected:
    void SetUp() override {
        root = MPPlayerTemplate::Build();
        player = root->GetComponent<MPPlayerController>();
        shooter = player->myShooter.get();
        Step(1, kDt);
    }
    // Pose and state checks need this wait of 1.5 s, or they would read the arms halfway through
    // the switch.
    void Take(int id) {
        shooter->SwitchWeaponDirectly(id);
        Step(90, kDt);  // the draw is over
    }
    Animator& Arms() { return *player->anim; }
    Camera& Eye() { return *player->fpsCam; }
    // True only once the arms have settled: a blend still running on layer 0 fails it even when
    // the state's name matches.
    bool In(const char* state) { return Arms().GetCurrentAnimatorStateInfo(0).IsName(state) && !Arms().IsInTransition(0); }
    // Looked up by path on each call and used unchecked, so the path must exist under the root.
    GameObject* Reticle() { return root->transform()->Find(MatchArmsGraph::kReticlePath)->gameObject(); }

    GameObject* root = nullptr;
    MPPlayerController* player = nullptr;
    MPShooter* shooter = nullptr;
};

TEST_F(ArmsGraph, hasTheParametersTheMovementSetsAndTheRunState) {
    const AnimatorController* c = Arms().runtimeAnimatorController().get();
    ASSERT_TRUE(c);
    std::set<std::string> names;
    for (const auto& p : c->parameters) names.insert(p.name);
    const std::set<std::string> want = {"Jump", "walkSpeed", "Sprint", "SprintX", "Aim", "AimSniper", "AimSniper8x",
                                        "ShowFx", "hasPistol", "hasSniper"};
    // The sets must match exactly, so a parameter added to the graph has to be added here too.
    EXPECT_EQ(names, want);
    // "Run" is the resting state: the arms return to it when both walkSpeed and Sprint are zero.
    EXPECT_TRUE(In("Run"));
}

// Every gun with sights, aimed: two points along its line of sight land on the middle of the
// view, so the eye looks down the sights and not beside them.
class AimedGun : public ArmsGraph, public testing::WithParamInterface<int> {};

TEST_P(AimedGun, putsItsOwnSightsOnTheMiddleOfTheView) {
    const int id = GetParam();
    Vector3 sight;
    // The point is in the space of the gun's "Model" child, which is why TransformPoint takes it
    // to the world below.
    ASSERT_TRUE(MatchArmsGraph::SightOf(id, sight));
    Take(id);
    player->Aim();
    Step(60, kDt);
    // Gun 13 has an aimed state and a field of view of its own; the other guns in the list share
    // one pair.
    EXPECT_TRUE(In(id == 13 ? "Aim Marksman" : "Aim"));
    const Transform* model = shooter->GunAt(id)->transform()->Find("Model");
    ASSERT_TRUE(model);
    // One centred point could still belong to a gun held at an angle. Two points 0.25 apart along
    // the model's z axis, both centred, show that the whole line of sight runs down the view.
    for (float along : {-0.05f, 0.2f}) {
        const Vector3 v = Eye().WorldToViewportPoint(model->TransformPoint(sight + Vector3(0.f, 0.f, along)));
        EXPECT_NEAR(v.x, 0.5f, 0.02f) << "gun " << id << " at " << along;
        EXPECT_NEAR(v.y, 0.5f, 0.02f) << "gun " << id << " at " << along;
        // The depth is checked as well, because a point behind the eye can also project onto the
        // middle.
        EXPECT_GT(v.z, Eye().nearClipPlane) << "gun " << id;
    }
    EXPECT_FLOAT_EQ(Eye().fieldOfView, id == 13 ? MatchArmsGraph::kMarksmanFov : MatchArmsGraph::kAimFov);
    // Out of the aim everything goes back.
    player->Aim();
    // Aim() is a toggle: this second call leaves the pose that the first one entered.
    Step(60, kDt);
    EXPECT_TRUE(In("Run"));
    EXPECT_FLOAT_EQ(Eye().fieldOfView, MatchArmsGraph::kPlainFov);
    EXPECT_LT(Vector3::Distance(shooter->GunAt(id)->transform()->localPosition(), Vector3::zero), 1e-4f);
}

// Guns 4 and 11 are left out because they aim through a scope, which ScopeView covers.
INSTANTIATE_TEST_SUITE_P(Guns, AimedGun, testing::Values(1, 3, 5, 6, 7, 9, 10, 12, 13),
                         [](const auto& info) { return "gun" + std::to_string(info.param); });

struct ScopeCase {
    const char* name;
    int gun;
    const char* state;
    float fov;
};
const ScopeCase kScopes[] = {
    {"fourTimes", 4, "Scope", MatchArmsGraph::kScopeFov},
    {"eightTimes", 11, "Scope 8x", MatchArmsGraph::kScope8xFov},
};
class ScopeView : public ArmsGraph, public testing::WithParamInterface<ScopeCase> {};

TEST_P(ScopeView, narrowsTheViewShowsTheReticleAndPutsTheArmsAway) {
    Take(GetParam().gun);
    // Checked before aiming, so that the later check proves the aim turned the reticle on.
    EXPECT_FALSE(Reticle()->activeSelf());
    player->Aim();
    Step(60, kDt);
    EXPECT_TRUE(In(GetParam().state));
    EXPECT_FLOAT_EQ(Eye().fieldOfView, GetParam().fov);
    EXPECT_TRUE(Reticle()->activeSelf());
    // The whole gun is below the view.
    const Transform* model = shooter->GunAt(GetParam().gun)->transform()->Find("Model");
    // Viewport y is 0 at the bottom edge, so a negative value puts the model's origin under the
    // picture.
    EXPECT_LT(Eye().WorldToViewportPoint(model->position()).y, 0.f);
    // ResetFov() is the other way out of an aim: without a second Aim() it must restore the state,
    // the reticle and the view.
    player->ResetFov();
    Step(60, kDt);
    EXPECT_TRUE(In("Run"));
    EXPECT_FALSE(Reticle()->activeSelf());
    EXPECT_FLOAT_EQ(Eye().fieldOfView, MatchArmsGraph::kPlainFov);
}

INSTANTIATE_TEST_SUITE_P(Table, ScopeView, testing::ValuesIn(kScopes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmsGraph, theStickWalksAndSprintsTheArmsAndTheJumpDipsThem) {
    Take(1);
    // The floats are written straight to the animator, in place of the stick.
    Arms().SetFloat("walkSpeed", 1.f);
    Step(30, kDt);
    EXPECT_TRUE(In("Walk"));
    // walkSpeed stays at 1, so the sprint is entered from the walk.
    Arms().SetFloat("Sprint", 1.f);
    Step(30, kDt);
    EXPECT_TRUE(In("Sprint"));
    // The sprint swings the gun down and across.
    EXPECT_LT(player->armRig->localPosition().y, -0.05f);
    Arms().SetFloat("Sprint", 0.f);
    Arms().SetFloat("walkSpeed", 0.f);
    Step(60, kDt);
    EXPECT_TRUE(In("Run"));
    Arms().SetTrigger("Jump");
    Step(3, kDt);
    // Three frames after the trigger the blend may still be running, so either answer counts; In()
    // would refuse the blend.
    EXPECT_TRUE(Arms().GetCurrentAnimatorStateInfo(0).IsName("Jump") || Arms().IsInTransition(0));
    Step(60, kDt);
    EXPECT_TRUE(In("Run"));
    // The dip must leave no offset behind in the arm rig.
    EXPECT_LT(player->armRig->localPosition().magnitude(), 0.01f);
}

}  // namespace
