// Costumes across two clients of one room: each player's costume is worn by the other
// client's copy of him, on the body and on its death ragdoll, and by his own copy too.

#include <gtest/gtest.h>

#include <string>

#include "content/online/OutfitLine.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "online/match/MatchBed.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"

using namespace match_bed;

namespace {

MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}

// What this client's copy of `nickname` wears (see OutfitLine.h).
std::string Outfit(const std::string& nickname) { return outfit_line::OutfitOf(CopyOf(nickname)); }
using outfit_line::Expected;

TEST(AvatarRigRoad, eachPlayersCostumeIsWornOnTheOtherClientsCopyOfHimBodyAndRagdoll) {
    MatchBed bed;
    ASSERT_TRUE(bed.started());
    const Costume ann{4, 2, 3, 1, 3, 8, 4, 10};
    const Costume bob{6, 1, 5, 0, 1, 2, 3, 11};
    GameThread* a = bed.Connect("Ann");
    GameThread* b = bed.Connect("Bob");
    ASSERT_TRUE(a && b);
    for (auto [g, c] : {std::pair{a, ann}, std::pair{b, bob}}) {
        MatchBed::Pick(*g, 2, LumoManager::kFreeForAll);
        g->Run([c] {
            *ProgressManager::Instance()->myCostume = c;
            return 0;
        });
    }
    ASSERT_TRUE(MatchBed::Create(*a));
    ASSERT_TRUE(MatchBed::Join(*b));
    for (GameThread* g : {a, b}) {
        EXPECT_TRUE(g->WaitFor([] { return CopyOf("Ann") && CopyOf("Bob"); }, 600)) << g->name();
    }
    const std::string annWears = Expected(ann), bobWears = Expected(bob);
    EXPECT_TRUE(b->WaitFor([&] { return Outfit("Ann") == annWears; }, 600)) << b->Run([] { return Outfit("Ann"); });
    EXPECT_TRUE(a->WaitFor([&] { return Outfit("Bob") == bobWears; }, 600)) << a->Run([] { return Outfit("Bob"); });
    // Each one's own copy is dressed from his own record, which the other's never touched.
    EXPECT_EQ(a->Run([] { return Outfit("Ann"); }), annWears);
    EXPECT_EQ(b->Run([] { return Outfit("Bob"); }), bobWears);
    EXPECT_EQ(b->Run([] { return *ProgressManager::Instance()->myCostume; }), bob);
    EXPECT_EQ(a->Run([] { return *ProgressManager::Instance()->myCostume; }), ann);
}

}  // namespace
