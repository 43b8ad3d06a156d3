// The avatar rig on a costumed body built as the player template builds it: dressing from
// the catalogue (body and death ragdoll), the April-fools outfit and whose record it
// writes, bad ids, the left hand's easing while aiming and after shots, the spawn-protection
// shaders, the capsule by stance, and the template's gun models and their left-hand holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/online/Costumes.h"
#include "content/online/MPBodyGraph.h"
#include "content/online/MPPlayerTemplate.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "online/player/AvatarIk.h"
#include "online/player/CarHandIK.h"
#include "online/player/IKHandler.h"
#include "engine/render/ParticleSystem.h"
#include "online/player/AvatarWeaponFx.h"
#include "online/player/MPPlayerController.h"
#include "shared/MorviItem.h"
#include "shared/VrelTemplate.h"
#include "support/EngineFixture.h"

namespace {

// Checks the avatar rig by building costumed bodies, stepping simulated frames and reading back
// what the rig did to transforms, materials, the animator and the log. The fixture owns one
// progress record and one catalogue, and Rig() wires a body and a separate ragdoll to that
// catalogue. Tests usually step one frame after building a rig, so that it has started, and only
// then dress or aim it. The hand tests derive from the same fixture and switch the IK on early,
// and the capsule test repeats one check for three stances.
constexpr float kFrame = 1.f / 60.f;

class AvatarRigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        catalogue = Costumes::SceneCatalogue();
        // Keeps the text of each message in order, for Logged and for the tests that count or
        // clear messages.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logged.push_back(text); });
    }

    // A player root "name" > "Third Person" > costumed body with the rig, and a loose ragdoll.
    AvatarIk* Rig(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* holder = GameObject::Create("Third Person");
        holder->transform()->SetParent(root->transform(), false);
        Humanoid::Clothes white;
        white.skin = white.shirt = white.trousers = white.shoes = Color::white;
        GameObject* body = Humanoid::Create("Avatar", Humanoid::Proportions::For(Humanoid::Build::Man), white);
        body->transform()->SetParent(holder->transform(), false);
        // Controller and collider are in place before the rig is added, since it works with both.
        body->GetComponent<Animator>()->SetRuntimeAnimatorController(MPBodyGraph::Body());
        body->AddComponent<CapsuleCollider>();
        GameObject* rag = Humanoid::Create(name + " Ragdoll", Humanoid::Proportions::For(Humanoid::Build::Man), white);
        ragdolls.push_back(rag);
        // Fills the references to the catalogue, the attachment points and the ragdoll mesh. The
        // left-hand hold and the gun stay unset, so a test that needs one assigns it.
        return body->AddComponent<AvatarIk>([&](AvatarIk& ik) {
            ik.vrelTemplate = catalogue;
            ik.headwear = Humanoid::Find(body, Humanoid::kHeadwear);
            ik.eyewear = Humanoid::Find(body, Humanoid::kEyewear);
            ik.moustaches = Humanoid::Find(body, Humanoid::kMoustache);
            ik.rHead = Humanoid::Find(rag, Humanoid::kHeadwear);
            ik.rEyeWear = Humanoid::Find(rag, Humanoid::kEyewear);
            ik.rMoustache = Humanoid::Find(rag, Humanoid::kMoustache);
            ik.ragdollRend = rag->transform()->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
        });
    }

    // Empty when the point is missing or bare. Several pieces are joined with a plus sign, as in
    // A(Clone)+B(Clone), so equality with a single name also proves that nothing else is worn
    // there.
    static std::string WornAt(const Ref<Transform>& point) {
        if (!point || point->childCount() == 0) return "";
        std::string names;
        for (Transform* t : point->children()) names += (names.empty() ? "" : "+") + t->gameObject()->name();
        return names;
    }
    // Slot 0 is the skin and slots 1 to 3 are the clothes, the last of them the shoes. The index
    // is not checked, so it must stay within the mesh's materials. The result is null for a slot
    // without a texture.
    static std::shared_ptr<Texture2D> Slot(const Ref<SkinnedMeshRenderer>& r, int i) {
        return r->sharedMaterials()[static_cast<std::size_t>(i)]->mainTexture();
    }
    // Counts messages, not occurrences: a message that holds the part twice still counts once.
    int Logged(const std::string& part) const {
        int n = 0;
        for (const std::string& s : logged) n += s.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Seconds of steady frames until `done`, or -1 within `limit` seconds.
    float SecondsUntil(const std::function<bool()>& done, float limit = 3.f) {
        // The condition is tested before the first step, so a state that already holds returns 0.
        // The resolution is one frame, about 0.017 s, which the tolerances of the callers have to
        // cover.
        for (float t = 0.f; t <= limit; t += kFrame) {
            if (done()) return t;
            Step(1, kFrame);
        }
        return -1.f;
    }

    ProgressManager* progress = nullptr;
    VrelTemplate* catalogue = nullptr;
    std::vector<GameObject*> ragdolls;
    std::vector<std::string> logged;
};

// Instances carry this suffix, so a match shows that a copy is worn and not the catalogue's own
// item.
std::string Clone(const char* name) { return std::string(name) + "(Clone)"; }

TEST_F(AvatarRigTest, theCatalogueHoldsEnoughItemsEachWithItsPictureAndTheEventOutfitExists) {
    ASSERT_TRUE(catalogue);
    EXPECT_GE(catalogue->GetHats().size(), 7u);  // "none" and six hats or more
    EXPECT_GE(catalogue->GetGlasses().size(), 5u);
    EXPECT_GE(catalogue->GetMoustaches().size(), 5u);
    EXPECT_GE(catalogue->GetBeards().size(), 3u);
    EXPECT_GE(catalogue->skins.size(), 4u);
    EXPECT_GE(catalogue->clothes.size(), 8u);
    // Tests look up names by the same id as items, so the name table and the hat list must have
    // equal length.
    for (auto* list : {&Costumes::kHatNames}) EXPECT_EQ(list->size(), catalogue->GetHats().size());
    for (const auto& items : {catalogue->GetHats(), catalogue->GetGlasses(), catalogue->GetMoustaches(),
                              catalogue->GetBeards()}) {
        for (const Ref<MorviItem>& item : items) {
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->uiSprite) << item->gameObject()->name();
            // Catalogue items stay switched off in the scene, so a worn copy has to be switched on
            // separately, which the dressing test checks.
            EXPECT_FALSE(item->gameObject()->activeSelf()) << item->gameObject()->name();
        }
    }
    // Every cloth and skin is drawn, and no two cloths are the same picture.
    for (std::size_t i = 0; i < catalogue->clothes.size(); ++i) {
        ASSERT_TRUE(catalogue->clothes[i]);
        // Compares each cloth only with the earlier ones, so every pair is looked at once: cloth 3
        // against 0, 1 and 2.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(catalogue->clothes[i]->GetPixels32(), catalogue->clothes[j]->GetPixels32()) << i << " " << j;
        }
    }
    // A second look finds the same catalogue in the scene.
    EXPECT_EQ(Costumes::SceneCatalogue(), catalogue);
}

// A store picture must show its item to the eye: even a black top hat or moustache on the
// dark plate leaves a good number of pixels well away from the plate's own shade.
TEST_F(AvatarRigTest, everyItemPictureStandsOutFromItsPlate) {
    ASSERT_TRUE(catalogue);
    // Weighted brightness; the weights add up to 1, so black gives 0 and white gives 1.
    auto light = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (const auto& items : {catalogue->GetHats(), catalogue->GetGlasses(), catalogue->GetMoustaches(),
                              catalogue->GetBeards()}) {
        for (std::size_t i = 1; i < items.size(); ++i) {  // item 0 is the crossed ring
            const Texture2D* t = items[i]->uiSprite->texture().get();
            ASSERT_TRUE(t);
            constexpr int kBorder = 12;  // the gold rim and the round corners
            int standing = 0;
            for (int y = kBorder; y < t->height() - kBorder; ++y) {
                // The plate's shade is sampled afresh in each row, just inside the border, so a
                // plate that shades from top to bottom is not mistaken for the item.
                const float plate = light(t->GetPixel(kBorder, y));
                // Either direction counts, lighter or darker. On a plate of 0.2 only pixels above
                // 0.5 can count, so a black item passes by its highlights or light edges.
                for (int x = kBorder; x < t->width() - kBorder; ++x) standing += std::abs(light(t->GetPixel(x, y)) - plate) > 0.3f;
            }
            EXPECT_GE(standing, 60) << items[i]->gameObject()->name();
        }
    }
}

TEST_F(AvatarRigTest, dressesBodyAndRagdollFromTheCatalogue) {
    AvatarIk* rig = Rig("Ann");
    Step(1);
    // The ids run hat, glasses, moustache, beard, skin, then the clothes for slots 1, 2 and 3. The
    // three cloth ids differ (8, 4, 10), so swapped slots would fail below.
    rig->SetMyCostume(4, 2, 3, 1, 3, 8, 4, 10);
    for (const Ref<Transform>& p : {rig->headwear, rig->rHead}) EXPECT_EQ(WornAt(p), Clone(Costumes::kHatNames[4]));
    for (const Ref<Transform>& p : {rig->eyewear, rig->rEyeWear}) EXPECT_EQ(WornAt(p), Clone(Costumes::kGlassesNames[2]));
    for (const Ref<Transform>& p : {rig->moustaches, rig->rMoustache}) {
        EXPECT_EQ(WornAt(p), Clone(Costumes::kMoustacheNames[3]));
    }
    EXPECT_TRUE(rig->headwear->GetChild(0)->gameObject()->activeSelf());
    // The ragdoll replaces the body on death, so its mesh must carry the same four textures.
    for (const Ref<SkinnedMeshRenderer>& mesh : {rig->smr, rig->ragdollRend}) {
        ASSERT_TRUE(mesh);
        EXPECT_EQ(Slot(mesh, 0), catalogue->skins[3]);
        EXPECT_EQ(Slot(mesh, 1), catalogue->clothes[8]);
        EXPECT_EQ(Slot(mesh, 2), catalogue->clothes[4]);
        EXPECT_EQ(Slot(mesh, 3), catalogue->clothes[10]);
    }
    EXPECT_EQ(rig->GetSkinTexture(), catalogue->skins[3]);
    EXPECT_EQ(rig->myCostume->beardId, 1);  // kept, never worn
    // Pieces are only added: a second call puts a second set on.
    rig->SetMyCostume(1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(rig->headwear->childCount(), 2);
}

TEST_F(AvatarRigTest, aprilFoolsOutfitKeepsOwnGlassesAndFacialHairAndIsWrittenIntoTheLocalRecord) {
    progress->event_april_fools = true;
    *progress->myCostume = Costume{5, 3, 4, 1, 2, 7, 8, 9};
    AvatarIk* own = Rig("Ann");
    own->myCostume = progress->myCostume;  // the owner's copy shares the cross-scene record
    AvatarIk* remote = Rig("Bob");
    Step(1);
    own->SetMyCostume(5, 3, 4, 1, 2, 7, 8, 9);
    // The event sets the hat to 2, the skin to 0 and the clothes to 2, 5 and 6. Glasses 3,
    // moustache 4 and beard 1 come through from the call.
    EXPECT_EQ(*progress->myCostume, (Costume{2, 3, 4, 1, 0, 2, 5, 6}));
    EXPECT_EQ(WornAt(own->headwear), Clone(Costumes::kHatNames[2]));
    EXPECT_EQ(WornAt(own->eyewear), Clone(Costumes::kGlassesNames[3]));
    EXPECT_EQ(WornAt(own->moustaches), Clone(Costumes::kMoustacheNames[4]));
    EXPECT_EQ(Slot(own->smr, 2), catalogue->clothes[5]);

    // This rig was never handed the progress record, so the event outfit must land in a record of
    // its own. Its glasses id is 1 where the local one is 3, so a stray write would show.
    remote->SetMyCostume(1, 1, 1, 2, 3, 3, 3, 3);
    EXPECT_EQ(*remote->myCostume, (Costume{2, 1, 1, 2, 0, 2, 5, 6}));
    EXPECT_EQ(*progress->myCostume, (Costume{2, 3, 4, 1, 0, 2, 5, 6})) << "a remote rig wrote the local record";
}

TEST_F(AvatarRigTest, aRemoteCostumeNeverTouchesTheLocalRecord) {
    *progress->myCostume = Costume{1, 2, 3, 0, 1, 2, 3, 4};
    AvatarIk* remote = Rig("Bob");
    Step(1);
    // Every id here differs from the local record's, so a write to any single field would be
    // noticed.
    remote->SetMyCostume(6, 4, 5, 2, 4, 11, 10, 9);
    EXPECT_EQ(*progress->myCostume, (Costume{1, 2, 3, 0, 1, 2, 3, 4}));
    // Equal values could hide a shared record, so the pointers themselves are compared.
    EXPECT_NE(remote->myCostume.get(), progress->myCostume.get());
}

TEST_F(AvatarRigTest, aMissingSkinLogsItsIdAndTheRootsNameAndLeavesTheSkinEmpty) {
    AvatarIk* rig = Rig("Ann");
    Step(1);
    // Only the skin id is bad. Unlike the other ids it is not clamped: slot 0 ends up empty, while
    // the clothes are still put on.
    rig->SetMyCostume(0, 0, 0, 0, 42, 1, 2, 3);
    // The id and the root's name follow each other without a space in the message.
    EXPECT_EQ(Logged("skin 42Ann"), 1);
    EXPECT_FALSE(Slot(rig->smr, 0));
    EXPECT_FALSE(rig->GetSkinTexture());
    EXPECT_EQ(Slot(rig->smr, 1), catalogue->clothes[1]);
}

TEST_F(AvatarRigTest, idsBeyondTheCatalogueAreClampedIntoItWithOneLogPerRig) {
    AvatarIk* rig = Rig("Bob");
    AvatarIk* other = Rig("Cid");
    Step(1);
    // Four ids are out of range at once: 99 goes to the last entry of its list and -3 to the
    // first.
    rig->SetMyCostume(99, -3, 99, 0, 0, 99, 0, 0);
    EXPECT_EQ(WornAt(rig->headwear), Clone(Costumes::kHatNames.back()));
    EXPECT_EQ(WornAt(rig->eyewear), Clone(Costumes::kGlassesNames.front()));
    EXPECT_EQ(WornAt(rig->moustaches), Clone(Costumes::kMoustacheNames.back()));
    EXPECT_EQ(Slot(rig->smr, 1), catalogue->clothes.back());
    // Four bad ids give one message. The count covers every rig in the test, so it is taken before
    // the others log theirs.
    EXPECT_EQ(Logged("is not in the catalogue"), 1);
    // An item alone, and a cloth alone, each log on a rig of their own.
    other->SetMyCostume(0, 0, 77, 0, 0, 0, 0, 0);
    EXPECT_EQ(Logged("costume of Cid: facial hair 77 is not in the catalogue"), 1);
    AvatarIk* third = Rig("Dee");
    // This rig was created after the earlier step and needs a frame of its own to start.
    Step(1);
    third->SetMyCostume(0, 0, 0, 0, 0, 0, 0, 40);
    EXPECT_EQ(Logged("costume of Dee: shoes 40 is not in the catalogue"), 1);
    EXPECT_EQ(Slot(third->smr, 3), catalogue->clothes.back());
}

// ---- the left hand -----------------------------------------------------------------------------

class AvatarRigHands : public AvatarRigTest {
protected:
    // The frame comes before EnableIK so that the rig has started; enabling it by hand spares
    // these tests the four-second wait checked further down.
    void SetUp() override {
        AvatarRigTest::SetUp();
        rig = Rig("Ann");
        GameObject* hold = GameObject::Create("Hold");
        hold->transform()->SetPosition({-0.05f, 1.3f, 0.4f});  // within the left arm's reach
        rig->leftHandPos = hold->transform();
        Step(1);
        rig->EnableIK();
    }
    // The weight the animator was given, as opposed to ikWeight, the rig's own eased value. The
    // two part when there is no hold.
    float Weight() const { return rig->anim->GetIKPositionWeight(AvatarIKGoal::LeftHand); }
    AvatarIk* rig = nullptr;
};

TEST_F(AvatarRigHands, aimingEasesTheHandOnInAboutPointSevenSevenAndLettingGoOffInAboutPointTwoThree) {
    rig->IsAiming = true;
    const float on = SecondsUntil([&] { return rig->ikWeight >= 0.9f; });
    // Both times in this test match an exponential approach to the goal: at a rate of 3 per second
    // 90 percent is reached after ln 10 / 3 = 0.77 s, and at 10 per second after 0.23 s.
    EXPECT_NEAR(on, 0.77f, 0.06f);
    EXPECT_FLOAT_EQ(Weight(), rig->ikWeight);
    EXPECT_EQ(rig->anim->GetIKPosition(AvatarIKGoal::LeftHand), rig->leftHandPos->position());
    // Letting go is timed from a full weight, so the hand first gets 4 s to come all the way on.
    Step(240, kFrame);  // fully on
    // The animator's IK pass has bent the procedural arm onto the hold.
    const Transform* hand = rig->anim->GetBoneTransform(HumanBodyBones::LeftHand);
    ASSERT_TRUE(hand);
    EXPECT_LT(Vector3::Distance(hand->position(), rig->leftHandPos->position()), 0.05f);
    rig->IsAiming = false;
    const float off = SecondsUntil([&] { return rig->ikWeight <= 0.1f; });
    EXPECT_NEAR(off, 0.23f, 0.04f);
}

TEST_F(AvatarRigHands, aShotRelayHoldsTheHandForPointThreeSecondsAndAStreamOfShotsKeepsIt) {
    rig->SetShootingTrue();
    Step(15, kFrame);  // 0.25 s
    EXPECT_TRUE(rig->IsShooting);
    const float held = rig->ikWeight;
    EXPECT_GT(held, 0.4f);
    // 21 frames in all, 0.35 s, which is just past the 0.3 s hold of a single shot.
    Step(6, kFrame);  // 0.35 s
    EXPECT_FALSE(rig->IsShooting);
    // Shots 0.2 s apart overlap the 0.3 s hold, so each must start it anew. If the first shot's
    // timer still ran out, the flag would be down at the second check, 0.4 s in.
    for (int i = 0; i < 6; ++i) {
        rig->SetShootingTrue();
        Step(12, kFrame);  // a shot every 0.2 s
        EXPECT_TRUE(rig->IsShooting) << i;
    }
    EXPECT_GT(rig->ikWeight, 0.9f);
}

TEST_F(AvatarRigHands, withoutAHoldTheHandIsNeverGuidedButTheHeadStillLooks) {
    rig->leftHandPos = nullptr;
    rig->IsAiming = true;
    rig->lookAtPos = {3.f, 1.6f, 4.f};
    Step(60, kFrame);
    EXPECT_EQ(Weight(), 0.f);
    // Looking does not depend on the hold: the head gets full weight, the body a quarter, and no
    // clamp applies.
    EXPECT_EQ(rig->anim->lookAt().weight, 1.f);
    EXPECT_EQ(rig->anim->lookAt().bodyWeight, 0.25f);
    EXPECT_EQ(rig->anim->lookAt().clampWeight, 0.f);
    EXPECT_LT(Vector3::Distance(rig->LookTarget->position(), rig->lookAtPos), 1e-3f);
    // The target is named after the root object, not after the body that carries the rig.
    EXPECT_EQ(rig->LookTarget->gameObject()->name(), "Ann's lookTarget");
}

TEST_F(AvatarRigHands, nothingIsGuidedBeforeTheIKComesOnFourSecondsAfterStart) {
    AvatarIk* late = Rig("Bob");
    late->leftHandPos = rig->leftHandPos;
    late->IsAiming = true;
    Step(1);
    EXPECT_FALSE(late->applyIK);
    // 200 frames of 0.019 s stay below the four seconds even with the first frame added; the next
    // 0.4 s goes past them. EnableIK is not called on this rig, so only the timer can switch it
    // on.
    Step(200, 0.019f);  // 3.8 s
    EXPECT_FALSE(late->applyIK);
    EXPECT_EQ(late->ikWeight, 0.f);
    Step(20, 0.02f);
    EXPECT_TRUE(late->applyIK);
}

TEST_F(AvatarRigTest, aVoiceLineArrivingBeforeTheRigStartsKeepsItsPitchForTheVoice) {
    AvatarIk* rig = Rig("Ann");
    rig->gameObject()->AddComponent<AudioSource>();
    rig->SetMyQuote(3, 1, 4, 1.4f);  // the buffered call, before the first frame
    Step(1);
    // The pitch arrived before the first frame, so the rig has to remember it and hand it over at
    // start.
    ASSERT_TRUE(rig->aud);
    EXPECT_EQ(rig->aud.get(), rig->GetComponent<AudioSource>());
    EXPECT_FLOAT_EQ(rig->aud->pitch, 1.4f);
    rig->SetMyQuote(3, 1, 4, 0.8f);
    // Once the rig runs, the pitch takes effect at once, without another frame.
    EXPECT_FLOAT_EQ(rig->aud->pitch, 0.8f);
    EXPECT_EQ(rig->myQuote, (std::array<std::int32_t, 3>{3, 1, 4}));
}

// ---- the small IK hooks ------------------------------------------------------------------------

TEST_F(AvatarRigTest, carHandIKPutsBothHandsOnTheirTargetsAndTheRightHandObjectOnItsTarget) {
    GameObject* man = Humanoid::Create("Driver", Humanoid::Proportions::For(Humanoid::Build::Man), {});
    man->GetComponent<Animator>()->SetRuntimeAnimatorController(MPBodyGraph::Body());
    GameObject* right = GameObject::Create("Wheel R");
    right->transform()->SetPosition({0.2f, 1.2f, 0.4f});
    GameObject* left = GameObject::Create("Wheel L");
    left->transform()->SetPosition({-0.2f, 1.2f, 0.4f});
    GameObject* held = GameObject::Create("Held");
    // The two hand targets pull the hands, while rHand is an object that is itself moved to the
    // right-hand target.
    CarHandIK* ik = man->AddComponent<CarHandIK>([&](CarHandIK& c) {
        c.rHandPos = right->transform();
        c.lHandPos = left->transform();
        c.rHand = held->transform();
    });
    Step(3);
    Animator* a = ik->manAnim.get();
    ASSERT_EQ(a, man->GetComponent<Animator>());
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.f);
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.f);
    EXPECT_EQ(a->GetIKPosition(AvatarIKGoal::LeftHand), left->transform()->position());
    // The head looks at the right-hand target as well, so that one transform steers hand, gaze and
    // held object.
    EXPECT_EQ(a->lookAt().position, right->transform()->position());
    EXPECT_EQ(a->lookAt().weight, 1.f);
    EXPECT_EQ(held->transform()->position(), right->transform()->position());
    for (auto [bone, target] : {std::pair{HumanBodyBones::RightHand, right}, std::pair{HumanBodyBones::LeftHand, left}}) {
        // Weights alone would not prove that the arms moved, so the bones themselves must reach
        // the targets, within 5 cm.
        EXPECT_LT(Vector3::Distance(a->GetBoneTransform(bone)->position(), target->transform()->position()), 0.05f);
    }
    // Without a right-hand target the hands are left to the clip.
    GameObject* other = Humanoid::Create("Walker", Humanoid::Proportions::For(Humanoid::Build::Man), {});
    other->GetComponent<Animator>()->SetRuntimeAnimatorController(MPBodyGraph::Body());
    // Only the left target is set. The right one decides for both hands, so the left weight stays
    // 0 as well.
    other->AddComponent<CarHandIK>([&](CarHandIK& c) { c.lHandPos = left->transform(); });
    Step(2);
    EXPECT_EQ(other->GetComponent<Animator>()->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);
}

TEST_F(AvatarRigTest, ikHandlerOnlyReportsItsPass) {
    GameObject* man = Humanoid::Create("Model", Humanoid::Proportions::For(Humanoid::Build::Man), {});
    man->GetComponent<Animator>()->SetRuntimeAnimatorController(MPBodyGraph::Body());
    const IKHandler* h = man->AddComponent<IKHandler>();
    // Messages from building the model would spoil the exact count below.
    logged.clear();
    Step(3);
    EXPECT_EQ(h->anim.get(), man->GetComponent<Animator>());
    // One message for each of the three frames; the whole text must match, not just a part of it.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ik"), 3);
    EXPECT_EQ(man->GetComponent<Animator>()->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.f);
}

// ---- the outline and the capsule ---------------------------------------------------------------

TEST_F(AvatarRigTest, spawnProtectionOutlinesEveryMaterialInCyanAndTurnsBackToDiffuse) {
    AvatarIk* rig = Rig("Ann");
    Step(1);
    rig->EnableSpawnProtection();
    // Pins the number of materials, so the loops below cannot pass on an empty list.
    ASSERT_EQ(rig->smr->sharedMaterials().size(), 4u);
    for (const auto& m : rig->smr->sharedMaterials()) {
        EXPECT_EQ(m->shader()->name, "Custom/MyOutline");
        EXPECT_EQ(m->GetColor("_OutlineColor"), Color(0.f, 1.f, 1.f, 1.f));
        // A colour the shader does not read would change nothing on screen, so setting it is not
        // enough.
        EXPECT_TRUE(m->ShaderReads("_OutlineColor"));
    }
    rig->DisableSpawnProtection();
    for (const auto& m : rig->smr->sharedMaterials()) {
        EXPECT_EQ(m->shader()->name, "Mobile/Diffuse");
        // What matters is that the shader now ignores the outline colour, whether or not the
        // material still holds a value for it.
        EXPECT_FALSE(m->ShaderReads("_OutlineColor"));
    }
}

// One stance and the capsule expected for it. The axis counts x, y, z from 0, so 1 is upright and
// 2 lies along the body's forward direction.
struct CapsuleCase {
    const char* name;
    bool crouch, prone;
    int axis;
    Vector3 centre;
    float height;
};
// Centre and height together keep the feet near the ground: standing spans 0.95 - 0.94 = 0.01 to
// 1.89, crouching 0 to 1.4. Prone reaches along z from about -1.27 to 0.67.
const CapsuleCase kCapsules[] = {
    {"standing", false, false, 1, {0.f, 0.95f, 0.f}, 1.88f},
    {"crouching", true, false, 1, {0.f, 0.7f, 0.f}, 1.4f},
    {"prone", false, true, 2, {0.f, 0.1f, -0.3f}, 1.93f},
};
class AvatarRigCapsule : public AvatarRigTest, public testing::WithParamInterface<CapsuleCase> {};

TEST_P(AvatarRigCapsule, switchingTheBodyOnFitsTheCapsuleToTheStanceShown) {
    AvatarIk* rig = Rig("Ann");
    Step(1);
    // The stance is set while the body is off, as the rig has to read it at the moment it comes
    // back on.
    rig->gameObject()->SetActive(false);
    rig->GetComponent<Animator>()->SetBool("Crouch", GetParam().crouch);
    rig->GetComponent<Animator>()->SetBool("Prone", GetParam().prone);
    rig->gameObject()->SetActive(true);
    // No frame is stepped after switching on, so the fit must happen within SetActive itself.
    const CapsuleCollider* c = rig->GetComponent<CapsuleCollider>();
    EXPECT_EQ(c->direction(), GetParam().axis);
    EXPECT_EQ(c->center(), GetParam().centre);
    EXPECT_FLOAT_EQ(c->height(), GetParam().height);
}

// The case name becomes the last part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stances, AvatarRigCapsule, testing::ValuesIn(kCapsules),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the template ------------------------------------------------------------------------------

TEST_F(AvatarRigTest, theTemplatesGunsHoldTheLeftHandOnlyOnTwoHandedGunsAndEachDropsALooseCopy) {
    GameObject* player = MPPlayerTemplate::Build();
    const MPPlayerController* p = player->GetComponent<MPPlayerController>();
    // Fatal, because the loop below indexes the list with ids 0 to 14.
    ASSERT_EQ(p->avatarGuns.size(), 15u);
    const AvatarIk* rig = p->avik.get();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->vrelTemplate.get(), catalogue);
    EXPECT_TRUE(rig->faceAnim);
    EXPECT_TRUE(rig->ragdollRend);
    EXPECT_TRUE(rig->rHead && rig->rEyeWear && rig->rMoustache);
    EXPECT_TRUE(rig->faceAnim->GetComponent<Animator>()->runtimeAnimatorController());
    for (int id = 0; id < 15; ++id) {
        const Transform* gun = p->avatarGuns[static_cast<std::size_t>(id)].get();
        const bool melee = id == 0;
        // The hold is looked for only as the first child, so the order of a gun's children
        // matters.
        const Transform* first = gun->childCount() > 0 ? gun->GetChild(0) : nullptr;
        const bool hasHold = first && first->gameObject()->name() == "Left Hand Target";
        // Melee and throwables give the left hand nothing to hold.
        if (melee || id == 2 || id == 14) { EXPECT_FALSE(hasHold) << id; }
        // The ids named in neither line are left open: a hold there is neither demanded nor
        // forbidden.
        if (id == 1 || id == 4 || id == 5) { EXPECT_TRUE(hasHold) << id; }
        const AvatarWeaponFx* fx = gun->gameObject()->GetComponent<AvatarWeaponFx>();
        EXPECT_EQ(fx != nullptr, !melee) << id;
        if (fx) {
            ASSERT_TRUE(fx->gunToDrop) << id;
            EXPECT_TRUE(fx->gunToDrop->GetComponent<Rigidbody>()) << id;
            // A fired gun flashes (a burst, since the flash only plays), streaks and ejects;
            // the launcher flashes only; thrown items show nothing.
            const bool fired = id != 2 && id != 14;
            // The null check comes first, so a gun without a flash counts as not flashing and its
            // bursts are never read.
            EXPECT_EQ(fx->muzzle && !fx->muzzle->bursts.empty(), fired) << id;
            EXPECT_EQ(static_cast<bool>(fx->tracer), fired && id != 10) << id;
            EXPECT_EQ(static_cast<bool>(fx->shell), fired && id != 10) << id;
        }
    }
    // Removes the player at once, without waiting for the end of a frame.
    Object::DestroyImmediate(player);
}

TEST_F(AvatarRigHands, anAimedGunPointsAtTheLookTargetAndLoweredEasesBackToItsRest) {
    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->SetParent(rig->transform(), false);
    gun->transform()->SetLocalPosition({0.2f, 1.3f, 0.3f});
    const Quaternion rest = Quaternion::Euler(0.f, 10.f, 0.f);
    gun->transform()->SetLocalRotation(rest);
    rig->myGun = gun->transform();
    // The rig eases back to this stored rotation, so it must equal the one the gun was given
    // above.
    rig->gunDefaultRot = rest;
    rig->lookAtPos = {3.f, 1.6f, 6.f};
    rig->IsAiming = true;
    Step(60, kFrame);
    const Vector3 toTarget = (rig->LookTarget->position() - gun->transform()->position()).normalized();
    // A dot product above 0.999 means within about 2.6 degrees of the target.
    EXPECT_GT(Vector3::Dot(gun->transform()->forward(), toTarget), 0.999f);
    // Aiming must have turned the gun well away from its rest, or the way back would prove
    // nothing.
    EXPECT_GT(Quaternion::Angle(gun->transform()->localRotation(), rest), 5.f);
    rig->IsAiming = false;
    // After 0.1 s the gun must still be visibly off its rest, which rules out a snap; a further
    // second brings it home.
    Step(6, kFrame);  // on its way back, not there at once
    EXPECT_GT(Quaternion::Angle(gun->transform()->localRotation(), rest), 0.5f);
    Step(60, kFrame);
    EXPECT_LT(Quaternion::Angle(gun->transform()->localRotation(), rest), 0.1f);
}

TEST_F(AvatarRigTest, eachPieceIsPosedOnBodyAndRagdollAsTheCatalogueHoldsIt) {
    AvatarIk* rig = Rig("Ann");
    Step(1);
    // Children of HeadWears are in id order, so child 3 is the hat that id 3 puts on.
    Transform* item = catalogue->HeadWears->GetChild(3);
    const Vector3 pos = item->localPosition();
    // An unusual pose on purpose: a copy that was reset to zero, or kept its world pose, would not
    // match it.
    item->SetLocalPosition({0.01f, 0.12f, -0.02f});
    item->SetLocalEulerAngles({-8.f, 0.f, 12.f});
    rig->SetMyCostume(3, 0, 0, 0, 0, 0, 0, 0);
    for (const Ref<Transform>& p : {rig->headwear, rig->rHead}) {
        // Fatal, so that GetChild(0) is only reached when exactly one piece is there.
        ASSERT_EQ(p->childCount(), 1);
        const Transform* worn = p->GetChild(0);
        EXPECT_LT(Vector3::Distance(worn->localPosition(), item->localPosition()), 1e-5f);
        EXPECT_LT(Quaternion::Angle(worn->localRotation(), item->localRotation()), 0.01f);
    }
    // Puts the catalogue item back, since SceneCatalogue hands out the same catalogue again while
    // it is in the scene.
    item->SetLocalPosition(pos);
    item->SetLocalEulerAngles(Vector3::zero);
}

}  // namespace
