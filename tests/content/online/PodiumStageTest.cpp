// The match scene's podium as its content builds it: a figure for every player of the
// largest room, each laid out the way the podium dresses it (body, head bone, name tag), the
// texts and firework points wired; a dressed figure wears the costume's items where the
// body's own points are and its textures, never a beard; and nothing goes off before the
// podium is shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/online/Costumes.h"
#include "content/online/MatchWorld.h"
#include "content/online/OnlineMaps.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "online/match/WinnerManager.h"
#include "online/player/AvatarIk.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "shared/Costume.h"
#include "shared/VrelTemplate.h"
#include "support/EngineFixture.h"

namespace {

// Walks to the head purely by child index: child 1 of the figure, then children 2, 0, 0, 1, 0, 1
// in turn. Once an index is missing, t stays null through the remaining steps, so a changed
// skeleton gives null and not an out-of-range read.
Transform* HeadOf(Transform* figure) {
    Transform* t = figure->childCount() > 1 ? figure->GetChild(1) : nullptr;
    for (int step : {2, 0, 0, 1, 0, 1}) t = t && step < t->childCount() ? t->GetChild(step) : nullptr;
    return t;
}

// Builds a fresh match world for each test, with no room or other clients; players are made by
// hand through Player().
class PodiumStage : public EngineFixture {
protected:
    void SetUp() override {
        world = MatchWorld::Build();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use podium
        // without checking it again.
        ASSERT_TRUE(world.podium);
        podium = world.podium->GetComponent<WinnerManager>();
        ASSERT_TRUE(podium);
    }
    // A player whose avatar here wears `c`.
    const NetPlayer& Player(const std::string& name, Costume c) {
        // The id is taken from the size before the insertion, so the first player gets 2, the next
        // 3, and no two share one.
        NetPlayer& p = records.emplace_back(NetworkClient::Get(), static_cast<int>(records.size()) + 2, name, false);
        GameObject* body = GameObject::Create(name + "'s avatar");
        body->SetActive(false);
        body->AddComponent<AvatarIk>([c](AvatarIk& ik) { *ik.myCostume = c; });
        // The costume is stored only on the avatar, so this link is the way from the player record
        // to what he wears.
        p.TagObject = Ref<GameObject>(body);
        return p;
    }

    MatchWorld::Built world;
    // Borrowed from world.podium, so it is valid only as long as that object lives.
    WinnerManager* podium = nullptr;
    // A deque, because adding at the end leaves references to earlier elements valid; Player()
    // hands out such references, which a vector could break by reallocating.
    std::deque<NetPlayer> records;
};

TEST_F(PodiumStage, hasAFigureForEveryPlayerOfTheLargestRoomEachLaidOutAsTheDresserReadsIt) {
    EXPECT_FALSE(world.podium->activeSelf()) << "hidden until the end";
    int largest = 0;
    for (const MPMapInfo& m : OnlineMaps::Settings()) largest = std::max(largest, static_cast<int>(m.maxPlayers));
    // At least as many figures as the largest maxPlayers of any map; spare figures are fine.
    ASSERT_GE(static_cast<int>(podium->players.size()), largest);
    for (std::size_t i = 0; i < podium->players.size(); ++i) {
        SCOPED_TRACE(i);
        Transform* f = podium->players[i].get();
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->gameObject()->activeSelf());
        const auto* mesh = f->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->sharedMaterials().size(), 4u);
        Transform* head = HeadOf(f);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->gameObject()->name(), "Head");
        // The fixed index path and the search by name must reach the same bone.
        EXPECT_EQ(head, Humanoid::Find(f->gameObject(), "Head"));
        ASSERT_GE(f->childCount(), 3);
        Transform* tag = f->GetChild(2);
        EXPECT_FALSE(tag->gameObject()->activeSelf());
        ASSERT_GE(tag->childCount(), 1);
        EXPECT_TRUE(tag->GetChild(0)->gameObject()->GetComponent<Text>());
        const Animator* dance = f->gameObject()->GetComponent<Animator>();
        ASSERT_TRUE(dance);
        EXPECT_EQ(dance->GetInteger("DanceId"), -1) << "no dance until dressed";
    }
    // No two figures stand in one place.
    for (std::size_t i = 0; i < podium->players.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a figure with itself: three figures
        // give 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < podium->players.size(); ++j) {
            EXPECT_GT(Vector3::Distance(podium->players[i]->position(), podium->players[j]->position()), 0.8f) << i << " " << j;
        }
    }
    ASSERT_TRUE(podium->winnerName && podium->score);
    EXPECT_GE(podium->bombPos.size(), 3u);
    for (const Ref<Transform>& p : podium->bombPos) {
        ASSERT_TRUE(p);
        // The podium is still hidden here, so the search has to include inactive objects.
        EXPECT_FALSE(p->gameObject()->GetComponentsInChildren<ParticleSystem>(true).empty()) << "a burst of its own";
        EXPECT_GT(p->position().y, world.podium->transform()->position().y + 6.f) << "over the stage";
    }
    ASSERT_TRUE(podium->vrelTemplate);
}

struct OutfitCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    Costume costume;
};
// The first three numbers pick hat, eyewear and moustache, the last three shirt, trousers and
// shoes: the first row wears hat 6 with cloths 11, 0 and 3. Zero is an ordinary table index, so
// the bare-headed row still expects three items on the head.
const OutfitCase kOutfits[] = {
    {"crownAviatorsChevron", {6, 1, 1, 2, 4, 11, 0, 3}},
    {"topHatSkiGogglesWalrus", {5, 4, 4, 1, 0, 3, 7, 9}},
    {"bareHeaded", {0, 0, 0, 2, 2, 1, 1, 1}},
};

class PodiumOutfit : public PodiumStage, public testing::WithParamInterface<OutfitCase> {};

TEST_P(PodiumOutfit, aDressedFigureWearsTheCostumeWhereTheBodysOwnPointsAreAndNeverTheBeard) {
    const Costume c = GetParam().costume;
    world.podium->SetActive(true);
    podium->SetUpWinner(Player("Ann", c));
    Transform* f = podium->players.front().get();
    ASSERT_TRUE(f->gameObject()->activeSelf());
    Transform* head = HeadOf(f);
    std::vector<Transform*> worn;
    for (Transform* t : head->children()) {
        // The suffix tells items instantiated onto the head from the children it already had.
        if (t->gameObject()->name().ends_with("(Clone)")) worn.push_back(t);
    }
    // Fatal, since the loop below indexes three entries. They are matched by position, so the
    // items must hang on the head in the order hat, glasses, moustache.
    ASSERT_EQ(worn.size(), 3u);
    using namespace Costumes;
    const char* names[3] = {kHatNames[static_cast<std::size_t>(c.hatId)], kGlassesNames[static_cast<std::size_t>(c.eyewearId)],
                            kMoustacheNames[static_cast<std::size_t>(c.facialHair)]};
    const char* points[3] = {Humanoid::kHeadwear, Humanoid::kEyewear, Humanoid::kMoustache};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(worn[static_cast<std::size_t>(i)]->gameObject()->name(), std::string(names[i]) + "(Clone)");
        EXPECT_TRUE(worn[static_cast<std::size_t>(i)]->gameObject()->activeSelf());
        // Where a player's own body wears it: on its attachment point.
        const Vector3 at = Humanoid::Find(f->gameObject(), points[i])->position();
        // Compares world positions, so it holds however the item is parented or offset, as long as
        // it ends up on the point.
        EXPECT_LT(Vector3::Distance(worn[static_cast<std::size_t>(i)]->position(), at), 1e-3f) << names[i];
    }
    // Searches the whole figure, hidden objects included, so a beard hung somewhere other than the
    // head is caught too.
    for (Transform* t : f->gameObject()->GetComponentsInChildren<Transform>(true)) {
        for (const char* beard : kBeardNames) EXPECT_NE(t->gameObject()->name(), std::string(beard) + "(Clone)");
    }
    const auto* mesh = f->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
    std::vector<std::string> textures;
    // A material without a texture yields "none", which fails the comparison below instead of
    // dereferencing null.
    for (const auto& m : mesh->sharedMaterials()) textures.push_back(m->mainTexture() ? m->mainTexture()->name : "none");
    // Order matters: the body's material slots are skin, shirt, trousers, shoes, and the last
    // three share one cloth table.
    EXPECT_EQ(textures, (std::vector<std::string>{kSkinNames[static_cast<std::size_t>(c.skinId)],
                                                  kClothNames[static_cast<std::size_t>(c.shirtId)],
                                                  kClothNames[static_cast<std::size_t>(c.pantId)],
                                                  kClothNames[static_cast<std::size_t>(c.shoesId)]}));
    const int dance = f->gameObject()->GetComponent<Animator>()->GetInteger("DanceId");
    // Any of the three dances will do; the undressed value of -1 would fail.
    EXPECT_TRUE(dance >= 0 && dance <= 2) << dance;
}

INSTANTIATE_TEST_SUITE_P(Table, PodiumOutfit, testing::ValuesIn(kOutfits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PodiumStage, nothingGoesOffBeforeThePodiumShowsAndThenEveryPointFiresOnce) {
    Step(300, 0.02f);  // six seconds of the match
    EXPECT_EQ(podium->explosionId, 0);
    world.podium->SetActive(true);
    const std::size_t n = podium->bombPos.size();
    std::vector<int> bursts(n, 0);
    std::vector<bool> was(n, false);
    for (int i = 0; i < 800; ++i) {  // sixteen seconds
        Step(1, 0.02f);
        for (std::size_t p = 0; p < n; ++p) {
            const auto systems = podium->bombPos[p]->gameObject()->GetComponentsInChildren<ParticleSystem>();
            const bool live = std::any_of(systems.begin(), systems.end(), [](const ParticleSystem* s) { return s->particleCount() > 0; });
            // Counts only the change from no particles to some: a burst alive for many frames adds
            // one, and a second burst after the first has died out adds another.
            bursts[p] += live && !was[p];
            was[p] = live;
        }
    }
    // The counter ends one past the last point, so with three points it reads 3. Sixteen seconds
    // also gives a wrongly repeated round time to show up as a count of 2.
    EXPECT_EQ(podium->explosionId, static_cast<int>(n));
    EXPECT_EQ(bursts, std::vector<int>(n, 1));
}

}  // namespace
