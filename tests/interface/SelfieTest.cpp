/*
 * Checks the selfie body: where the camera's blur keeps its focus, how the head and arm are aimed,
 * and which looks are drawn. The fixture builds a player with a look probe and a camera that can
 * turn either way. That camera's yaw chooses the focus: near 180 it stays on the head, otherwise
 * it follows a separate point that glides towards what the probe sees. Two rhythms decide the step
 * counts: the target is looked up ten times a second, while the point moves with every frame.
 */
#include "interface/Selfie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

// Every step in this fixture lasts one frame at 60 per second, so a number of seconds divided by
// this gives the number of steps; the casts drop any fraction.
constexpr float kDt = 1.f / 60.f;

GameObject* Child(Transform* parent, const std::string& name, Vector3 local = Vector3::zero) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

// A player at the origin facing +z: the look camera with its probe, the selfie camera 0.9 m
// ahead turned back at him, and the selfie body with a head, an arm, targets and looks.
class SelfieTest : public EngineFixture {
protected:
    PlayerController* player = nullptr;
    Camera* selfieCam = nullptr;
    DepthOfField* dof = nullptr;
    Selfie* selfie = nullptr;
    Transform* head = nullptr;
    Transform* arm = nullptr;
    ProgressManager* progress = nullptr;

    void SetUp() override {
        progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        GameObject* body = GameObject::Create("Player");
        GameObject* look = Child(body->transform(), "Look", {0.f, 0.8f, 0.f});
        look->AddComponent<Grabber>();
        GameObject* cam = Child(body->transform(), "Selfie Cam", {0.25f, 0.75f, 0.9f});
        cam->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
        selfieCam = cam->AddComponent<Camera>();
        dof = cam->AddComponent<DepthOfField>();
        dof->SetEnabled(false);
        player = body->AddComponent<PlayerController>([&](PlayerController& p) {
            p.selfieCam = selfieCam;
            p.gb = look->GetComponent<Grabber>();
        });
        GameObject* sb = Child(body->transform(), "Selfie Body", {0.f, -1.f, 0.f});
        head = Child(sb->transform(), "Head", {0.f, 1.7f, 0.f})->transform();
        arm = Child(sb->transform(), "RightArm", {0.2f, 1.45f, 0.f})->transform();
        Transform* hand = Child(body->transform(), "Hand Target", {0.4f, 0.7f, 0.8f})->transform();
        Transform* headT = Child(body->transform(), "Head Target", {0.25f, 0.75f, 0.9f})->transform();
        // The items hang from the head and are named by kind and index, such as Hat0 and Hat1. The
        // counts matter later: two hats match the two characters used, and three moustaches,
        // beards and glasses give ids 0 to 2.
        auto items = [&](const char* kind, int n) {
            std::vector<Ref<GameObject>> v;
            // Hidden, as the scene leaves them until a look is drawn.
            for (int i = 0; i < n; ++i) {
                v.push_back(Child(head, std::string(kind) + std::to_string(i)));
                v.back()->SetActive(false);
            }
            return v;
        };
        selfie = sb->AddComponent<Selfie>([&](Selfie& s) {
            s.rightArm = arm;
            s.head = head;
            s.handTarget = hand;
            s.headTargetCam = headT;
            s.headwear = items("Hat", 2);
            s.moustache = items("Moustache", 3);
            s.beard = items("Beard", 3);
            s.eyewear = items("Glasses", 3);
            s.costumes = items("Costume", 2);
            s.dof = dof;
        });
        Step(1, kDt);
    }

    void SetYaw(float yaw) { selfieCam->transform()->SetLocalEulerAngles({0.f, yaw, 0.f}); }

    static int ShownCount(const std::vector<Ref<GameObject>>& v) {
        int n = 0;
        for (const auto& r : v) n += r->activeSelf() ? 1 : 0;
        return n;
    }

    // The wall's centre is at the height of the look probe, 0.8, and its 6 m faces leave no way
    // past it straight ahead. It is 0.5 m thick, so a wall at 30 has its near face at 29.75.
    GameObject* Wall(float ahead) {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0.f, 0.8f, ahead});
        wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({6.f, 6.f, 0.5f}); });
        return wall;
    }
};

TEST_F(SelfieTest, startMakesTheFocusPoint) {
    ASSERT_TRUE(selfie->focusPoint);
    EXPECT_EQ(selfie->focusPoint->gameObject()->name(), "_FP");
}

TEST_F(SelfieTest, facingThePlayerTheHeadStaysSharpWhateverIsAhead) {
    Wall(10.f);
    Step(2, kDt);
    ASSERT_TRUE(selfie->SwitchAperture());
    // 0.15 s takes in the look due at 0.1 s but not the one at 0.2 s.
    Step(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_EQ(dof->focalTransform.get(), head);
    EXPECT_EQ(selfie->focusTarPos, Vector3::zero) << "nothing else changes";
}

TEST_F(SelfieTest, rearFacingWithNothingInViewTheFocusGlidesFifteenMetresAhead) {
    SetYaw(0.f);
    ASSERT_TRUE(selfie->SwitchAperture());
    Step(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_EQ(dof->focalTransform.get(), selfie->focusPoint.get());
    const Vector3 ahead = selfie->transform()->position() + selfie->transform()->forward() * 15.f;
    EXPECT_LT(Vector3::Distance(selfie->focusTarPos, ahead), 1e-4f);
    // 6 per second of the way: most of it within a second, all of it within three.
    const float start = Vector3::Distance(selfie->focusPoint->position(), ahead);
    // If each step covers 6/60, a tenth, of what is left, 30 steps leave 0.9 to the power 30,
    // about 0.04 of the start, which is under the tenth allowed and still above zero.
    Step(static_cast<int>(0.5f / kDt), kDt);
    const float half = Vector3::Distance(selfie->focusPoint->position(), ahead);
    EXPECT_LT(half, start * 0.1f);
    EXPECT_GT(half, 0.f);
    Step(static_cast<int>(2.5f / kDt), kDt);
    EXPECT_LT(Vector3::Distance(selfie->focusPoint->position(), ahead), 1e-3f);
}

TEST_F(SelfieTest, rearFacingTheFocusGoesToWhatTheProbeSees) {
    SetYaw(0.f);
    GameObject* wall = Wall(30.f);
    Step(2, kDt);
    selfie->SwitchAperture();
    Step(static_cast<int>(0.15f / kDt), kDt);
    // The target is the seen object's own position, 30 m ahead, and not the point on its near face
    // at 29.75.
    EXPECT_LT(Vector3::Distance(selfie->focusTarPos, wall->transform()->position()), 1e-4f);
    // The wall goes: the next look finds nothing and aims 15 m ahead.
    Object::Destroy(wall);
    Step(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_NEAR(selfie->focusTarPos.z, 15.f, 1e-3f);
}

TEST_F(SelfieTest, aYawReadBackNearOneEightyCountsAsFacingThePlayer) {
    // 0 then 180 through the Euler angles, as the phone's switch writes them.
    SetYaw(0.f);
    SetYaw(180.f);
    ASSERT_NE(selfieCam->transform()->localEulerAngles().y, 0.f);
    selfie->SwitchAperture();
    Step(static_cast<int>(0.15f / kDt), kDt);
    EXPECT_EQ(dof->focalTransform.get(), head);
    // One degree off already counts as turned away from the player, so the margin for rounding has
    // to be smaller than that. The focus changes over at the next look, within 0.1 s.
    SetYaw(179.f);
    Step(static_cast<int>(0.1f / kDt), kDt);
    EXPECT_EQ(dof->focalTransform.get(), selfie->focusPoint.get());
}

TEST_F(SelfieTest, switchingTheFocusOffStopsThePointWhereItIsAndOnResumesFromThere) {
    SetYaw(0.f);
    EXPECT_TRUE(selfie->SwitchAperture());
    EXPECT_TRUE(dof->enabled());
    EXPECT_TRUE(selfie->IsInvoking("UpdateDOF"));
    Step(static_cast<int>(0.3f / kDt), kDt);
    EXPECT_FALSE(selfie->SwitchAperture());
    EXPECT_FALSE(dof->enabled());
    EXPECT_FALSE(selfie->IsInvoking("UpdateDOF"));
    const Vector3 stopped = selfie->focusPoint->position();
    // Half a second would be plenty for a running point to move, so an unchanged position means
    // the glide stops with the blur.
    Step(30, kDt);
    EXPECT_EQ(selfie->focusPoint->position(), stopped);
    EXPECT_TRUE(selfie->SwitchAperture());
    Step(1, kDt);
    // The first step after switching on must move the point, yet by less than the whole way, so it
    // neither stays put nor jumps to its target.
    const Vector3 next = selfie->focusPoint->position();
    EXPECT_GT(Vector3::Distance(next, stopped), 0.f);
    EXPECT_LT(Vector3::Distance(next, stopped), Vector3::Distance(stopped, selfie->focusTarPos));
}

TEST_F(SelfieTest, theFocusLooksTenTimesASecondOnlyWhileOn) {
    SetYaw(0.f);
    selfie->SwitchAperture();
    // The wall is put up after the switch but before the first look, and the target at 30 shows
    // that the look reads the scene at its own moment and not at the switch.
    Wall(30.f);
    Step(static_cast<int>(0.05f / kDt), kDt);
    EXPECT_EQ(selfie->focusTarPos, Vector3::zero) << "the first look is 0.1 s after switching on";
    Step(static_cast<int>(0.1f / kDt), kDt);
    EXPECT_NEAR(selfie->focusTarPos.z, 30.f, 1e-3f);
}

TEST_F(SelfieTest, afterAnimationTheHeadFacesTheCameraAndTheArmReachesTheHand) {
    Step(1, kDt);
    const Vector3 toCam = (selfie->headTargetCam->position() - head->position()).normalized();
    EXPECT_GT(Vector3::Dot(head->forward(), toCam), 0.9999f);
    const Vector3 toHand = (selfie->handTarget->position() - arm->position()).normalized();
    // Looked at, then a quarter turn about its own x: its up axis points at the hand.
    EXPECT_GT(Vector3::Dot(arm->up(), toHand), 0.9999f);
    EXPECT_LT(std::fabs(Vector3::Dot(arm->forward(), toHand)), 1e-3f);
}

TEST_F(SelfieTest, theStickWalksTheBody) {
    auto graph = std::make_shared<AnimatorController>("Walk");
    graph->AddFloat("walk");
    graph->AddLayer("Base").AddState("Idle");
    Animator* anim = selfie->gameObject()->AddComponent<Animator>([&](Animator& a) { a.SetRuntimeAnimatorController(graph); });
    selfie->anim = anim;
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::SetAxis("Vertical", -0.6f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(anim->GetFloat("walk"), -0.6f);
}

// ---- the looks ----------------------------------------------------------------------------

TEST_F(SelfieTest, twoRondomiseLooksHideTheFirstItemsAndNeverShowACostume) {
    selfie->looks.Seed(3);
    selfie->costumes[0]->SetActive(true);  // dressed in a costume before: the first call takes it off
    progress->selectedCharacter = 0;
    // The hat isn't drawn at random: it follows the selected character, 0 and then 1. The ids are
    // kept as hat, moustache, beard, glasses, which is why the three drawn kinds below read index
    // k + 1.
    selfie->RondomiseLook();
    const auto first = selfie->wearIds;
    EXPECT_EQ(first[0], 0);
    EXPECT_TRUE(selfie->headwear[0]->activeSelf());
    for (const auto* kind : {&selfie->moustache, &selfie->beard, &selfie->eyewear}) EXPECT_EQ(ShownCount(*kind), 1);
    EXPECT_EQ(ShownCount(selfie->costumes), 0) << "the costume stays hidden";

    progress->selectedCharacter = 1;
    selfie->RondomiseLook();
    EXPECT_FALSE(selfie->headwear[0]->activeSelf());
    EXPECT_TRUE(selfie->headwear[1]->activeSelf());
    EXPECT_EQ(selfie->wearIds[0], 1);
    EXPECT_EQ(ShownCount(selfie->headwear), 1);
    const std::vector<Ref<GameObject>>* kinds[] = {&selfie->moustache, &selfie->beard, &selfie->eyewear};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ShownCount(*kinds[k]), 1) << "kind " << k;
        const int id = selfie->wearIds[static_cast<std::size_t>(k + 1)];
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 3);
        EXPECT_TRUE((*kinds[k])[static_cast<std::size_t>(id)]->activeSelf());
    }
    EXPECT_EQ(ShownCount(selfie->costumes), 0);
    // Again and again: whatever changes, the last look's items are gone.
    for (int i = 0; i < 12; ++i) {
        // The same item may come up twice running, so the count has to stay at exactly one, which
        // neither a leftover nor a hidden repeat would satisfy.
        selfie->RondomiseLook();
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ShownCount(*kinds[k]), 1) << "kind " << k << " call " << i;
    }
}

TEST_F(SelfieTest, dressingLeavesTheWorldsRandomSequenceAlone) {
    Random::InitState(5);
    const float first = Random::value();
    Random::InitState(5);
    // Both sequences start from seed 5. If dressing took even one value from the shared generator,
    // the next value here would be the second one and not the first.
    selfie->RondomiseLook();
    EXPECT_EQ(Random::value(), first);
}

TEST_F(SelfieTest, everyVariantCanBeDrawn) {
    selfie->looks.Seed(11);
    std::array<std::array<bool, 3>, 3> seen{};
    // With even draws, an item is missed by all 60 calls with a chance of 2/3 to the power 60, far
    // below one in a billion; the fixed seed makes the outcome repeatable anyway.
    for (int i = 0; i < 60; ++i) {
        selfie->RondomiseLook();
        for (int k = 0; k < 3; ++k) seen[static_cast<std::size_t>(k)][static_cast<std::size_t>(selfie->wearIds[static_cast<std::size_t>(k + 1)])] = true;
    }
    for (const auto& kind : seen)
        for (bool s : kind) EXPECT_TRUE(s);
}

}  // namespace
