// The match director's ring of bullet holes: ten new ones first (the cursor waits), then the
// oldest again, freed from what it was stuck to; a hole destroyed meanwhile is made anew in
// its slot; without a template nothing is handed out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "online/match/MPGameManager.h"
#include "support/EngineFixture.h"

namespace {

int made = 0;
const Prefab* Hole() {
    static const Prefab* hole = Prefab::Register("Decal Ring Test Hole", [] {
        ++made;
        return GameObject::Create("Hole " + std::to_string(made));
    });
    return hole;
}

class BulletDecalRing : public EngineFixture {
protected:
    void SetUp() override {
        made = 0;
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>([](MPGameManager& g) { g.bulletMark = Hole(); });
        Step();
        errors.clear();
    }
    MPGameManager* gm = nullptr;
};

TEST_F(BulletDecalRing, makesTenThenReusesTheOldestFirstDetachedFromWhatItHit) {
    GameObject* wall = GameObject::Create("Wall");
    std::vector<Ref<GameObject>> first;
    for (int i = 0; i < 10; ++i) {
        GameObject* d = gm->GetBulletDecal();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(gm->nextBulletMark, 0);  // filling does not move the cursor
        d->transform()->SetParent(wall->transform(), true);  // stuck to the wall by the shooter
        first.emplace_back(d);
    }
    EXPECT_EQ(made, 10);
    ASSERT_EQ(gm->bulletDecals.size(), 10u);
    GameObject* eleventh = gm->GetBulletDecal();
    EXPECT_EQ(eleventh, first[0].get());
    EXPECT_EQ(eleventh->transform()->parent(), nullptr);
    EXPECT_EQ(first[1]->transform()->parent(), wall->transform());  // the rest stay put
    EXPECT_EQ(gm->GetBulletDecal(), first[1].get());
    for (int i = 2; i < 10; ++i) EXPECT_EQ(gm->GetBulletDecal(), first[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(gm->GetBulletDecal(), first[0].get());  // round again
    EXPECT_EQ(made, 10);
    EXPECT_EQ(gm->bulletDecals.size(), 10u);
}

TEST_F(BulletDecalRing, aHoleDestroyedMeanwhileIsMadeAnewInItsSlot) {
    std::vector<Ref<GameObject>> first;
    for (int i = 0; i < 10; ++i) first.emplace_back(gm->GetBulletDecal());
    Object::Destroy(first[0].get());
    Step();
    ASSERT_FALSE(first[0]);
    GameObject* again = gm->GetBulletDecal();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(made, 11);
    EXPECT_EQ(gm->bulletDecals[0].get(), again);
    EXPECT_EQ(gm->GetBulletDecal(), first[1].get());
    EXPECT_EQ(gm->bulletDecals.size(), 10u);
}

TEST_F(BulletDecalRing, withoutATemplateHandsOutNothingAndSaysSo) {
    gm->bulletMark = nullptr;
    EXPECT_EQ(gm->GetBulletDecal(), nullptr);
    EXPECT_TRUE(gm->bulletDecals.empty());
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
