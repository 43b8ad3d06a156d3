#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "ShortcutRuns.h"
#include "engine/physics/CapsuleCollider.h"

// A walker's kinematic bones move every step, and each time one leaves its broadphase leaf
// the broadphase searches both of its sets for new pairs. The fixed set holds the street
// (walls, kerbs, the ground) and whatever sleeps; when nothing there near the bone could pass
// the pair filter, that search is spared and only its count of met leaves added. Each row
// runs a street twice, in fresh engines, with the shortcut and with every search made, and
// the two runs must agree step by step on everything the broadphase holds (boxes, leaves,
// stages, the order of its lists and pairs, where the pair clean-up stands), on every pose
// bit for bit and on every callback heard.

namespace {

constexpr int kBoneLayer = 9;
constexpr int kZoneLayer = 10;

struct Street {
    std::vector<GameObject*> walkers;
    std::vector<float> paces;  // metres a step along x, one per walker
    std::vector<Transform*> watched;
    std::vector<ContactLog*> logs;
    std::function<void(int)> act;  // before each step, after the walkers moved
};

struct SearchRow {
    const char* name;
    std::function<void(Street&)> build;
};

GameObject* Zone(const std::string& name, Vector3 pos, Street& s) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kZoneLayer);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({1.5f, 2, 1.5f});
        b.SetIsTrigger(true);
    });
    s.logs.push_back(go->AddComponent<ContactLog>());
    return go;
}

// Crates resting in rows off the street, each with its pair on the ground.
void RestingCrates(Street& s, int n) {
    for (int i = 0; i < n; ++i)
        LoggedCrate("Rest" + std::to_string(i),
                    {-12.f + 1.2f * float(i % 20), 0.4f, 4.f + 1.2f * float(i / 20)}, s);
}

// The ground and a kerb of static blocks on both sides of the walkers' path along x, close
// enough that the feet graze them, so the bones have fixed leaves around them.
void Kerbs() {
    FixedBox("Ground", {0, -0.5f, 0}, {80, 1, 80});
    for (int i = 0; i < 24; ++i) {
        FixedBox("KerbL" + std::to_string(i), {-12.f + float(i), 0.1f, 0.4f}, {0.9f, 0.2f, 0.3f});
        FixedBox("KerbR" + std::to_string(i), {-12.f + float(i), 0.1f, -0.4f}, {0.9f, 0.2f, 0.3f});
    }
}

// A walker: kinematic bones (pelvis, legs, arms, head) hanging below a root, as a crowd's
// hit boxes hang on the animated skeleton.
GameObject* Walker(const std::string& name, Vector3 pos, Street& s, float pace = 0.03f) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(pos);
    const Vector3 bones[] = {{0, 1, 0},       {0.15f, 0.25f, 0}, {-0.15f, 0.25f, 0},
                             {0.3f, 1.3f, 0}, {-0.3f, 1.3f, 0},  {0, 1.7f, 0}};
    for (const Vector3 local : bones) {
        GameObject* bone = GameObject::Create(name + "Bone");
        bone->SetLayer(kBoneLayer);
        bone->transform()->SetParent(root->transform(), false);
        bone->transform()->SetLocalPosition(local);
        bone->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetRadius(0.1f);
            c.SetHeight(0.45f);
        });
        bone->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    }
    s.walkers.push_back(root);
    s.paces.push_back(pace);
    s.logs.push_back(root->transform()->GetChild(0)->gameObject()->AddComponent<ContactLog>());
    return root;
}

// Each walker steps along x and swings its limbs, as the crowd's animation moves them.
void Walk(const Street& s, int step) {
    for (std::size_t w = 0; w < s.walkers.size(); ++w) {
        Transform* root = s.walkers[w]->transform();
        root->SetPosition(root->position() +
                          Vector3{s.paces[w], 0, 0.002f * float(w) * s.paces[w]});
        const float swing = 0.12f * std::sin(0.3f * float(step) + float(w));
        for (int leg = 1; leg <= 2; ++leg) {
            Transform* bone = root->GetChild(leg);
            bone->SetLocalPosition({bone->localPosition().x, 0.25f, leg == 1 ? swing : -swing});
        }
    }
}

const SearchRow kRows[] = {
    {"walkersPassingSleepingCars",
     [](Street& s) {
         Kerbs();
         for (int i = 0; i < 4; ++i)
             LoggedCrate("Car" + std::to_string(i), {-4.f + 3.f * float(i), 0.4f, 0.5f}, s);
         Walker("Walker", {-9, 0, 0}, s);
         Walker("Other", {-7, 0, -0.4f}, s);
     }},
    {"walkersThroughTriggers",
     [](Street& s) {
         Kerbs();
         for (int i = 0; i < 4; ++i)
             Zone("Zone" + std::to_string(i), {-6.f + 3.f * float(i), 1, 0}, s);
         Walker("Walker", {-9, 0, 0}, s);
     }},
    {"walkersAmongFallingCrates",
     [](Street& s) {
         Kerbs();
         for (int i = 0; i < 6; ++i)
             LoggedCrate("Crate" + std::to_string(i),
                         {-8.f + 1.7f * float(i), 1.5f + 0.3f * float(i), 0.2f}, s);
         Walker("Walker", {-10, 0, 0}, s);
     }},
    // A jump far out of its leaf takes Bullet's other branch (the leaf is set anew, unfattened).
    {"walkerTeleportedDownTheStreet",
     [](Street& s) {
         Kerbs();
         LoggedCrate("Car", {6, 0.4f, 0.3f}, s);
         GameObject* w = Walker("Walker", {-9, 0, 0}, s);
         s.act = [w](int i) {
             if (i == 70) w->transform()->SetPosition({5.5f, 0, 0});
             if (i == 90) w->transform()->SetPosition({-30, 0, 0});
         };
     }},
    // The fixed set gains and loses leaves at a walker's feet while it treads on the spot: a
    // block nudged (it leaves the fixed set, and joins it again two steps later), one taken
    // away, one added; resting crates down the street keep the pair cache large, so every
    // miscounted leaf shows.
    {"blocksNudgedTakenAndAddedAtAWalkersFeet",
     [](Street& s) {
         Kerbs();
         RestingCrates(s, 40);
         GameObject* nudged = FixedBox("Nudged", {0.15f, 0.3f, 0.42f}, {0.5f, 0.6f, 0.3f});
         GameObject* gone = FixedBox("Gone", {-0.15f, 0.3f, -0.42f}, {0.5f, 0.6f, 0.3f});
         Walker("Walker", {0, 0, 0}, s, 0.f);
         s.act = [nudged, gone](int i) {
             if (i >= 20 && i % 7 == 0)
                 nudged->transform()->SetPosition(nudged->transform()->position() +
                                                  Vector3{i % 2 ? 0.02f : -0.02f, 0, 0});
             if (i == 45) GameObject::Destroy(gone);
             if (i == 50) FixedBox("Added", {-0.1f, 0.3f, -0.42f}, {0.5f, 0.6f, 0.3f});
         };
     }},
    // A car's zones ride along the road, paired with the ground all the way and meeting each
    // kerb block anew; a crate slides along beside them.
    {"zonesRidingACarPastTheKerbs",
     [](Street& s) {
         Kerbs();
         GameObject* car = GameObject::Create("Car");
         car->transform()->SetPosition({-10, 0.6f, 0});
         car->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 0.8f, 0.9f}); });
         car->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
         s.logs.push_back(car->AddComponent<ContactLog>());
         for (const float z : {0.35f, -0.35f}) {
             GameObject* zone = GameObject::Create("Wheel");
             zone->transform()->SetParent(car->transform(), false);
             zone->transform()->SetLocalPosition({0.6f, -0.4f, z});
             zone->AddComponent<SphereCollider>([](SphereCollider& c) {
                 c.SetRadius(0.3f);
                 c.SetIsTrigger(true);
             });
         }
         GameObject* crate = LoggedCrate("Slider", {-10, 0.4f, 2.f}, s);
         s.watched.push_back(car->transform());
         Walker("Walker", {-9, 0, -2.f}, s);
         s.act = [car, crate](int i) {
             car->transform()->SetPosition(car->transform()->position() +
                                           Vector3{0.06f, 0, 0.004f});
             if (i == 5) crate->GetComponent<Rigidbody>()->SetVelocity({2.5f, 0, -0.6f});
         };
     }},
    // What the filter lets through changes while the caches of the bones' surroundings stay.
    {"zonesIgnoredThenSeenAgain",
     [](Street& s) {
         Kerbs();
         for (int i = 0; i < 3; ++i)
             Zone("Zone" + std::to_string(i), {-7.f + 2.5f * float(i), 1, 0}, s);
         Walker("Walker", {-9, 0, 0}, s);
         s.act = [](int i) {
             if (i == 20) Physics::IgnoreLayerCollision(kBoneLayer, kZoneLayer, true);
             if (i == 60) Physics::IgnoreLayerCollision(kBoneLayer, kZoneLayer, false);
         };
     }},
    // Many resting pairs and few new ones: the clean-up's round is sized by the count of new
    // pairs, so a count left out shows in where the clean-up stands.
    {"restingCratesOutnumberTheWalkersPairs",
     [](Street& s) {
         Kerbs();
         RestingCrates(s, 40);
         Walker("Walker", {-9, 0, 0}, s);
     }},
};

// The street as a scene to run: the walkers step before whatever the row does.
std::function<ShortcutScene()> SceneOf(const SearchRow& row) {
    return [&row] {
        auto street = std::make_shared<Street>();
        row.build(*street);
        for (GameObject* w : street->walkers) {
            for (int i = 0; i < w->transform()->childCount(); ++i)
                street->watched.push_back(w->transform()->GetChild(i));
        }
        ShortcutScene scene;
        scene.watched = street->watched;
        scene.logs = street->logs;
        scene.act = [street](int i) {
            Walk(*street, i);
            if (street->act) street->act(i);
        };
        return scene;
    };
}

class FixedSetSearchTest : public testing::TestWithParam<SearchRow> {};

TEST_P(FixedSetSearchTest, sparingTheFixedSetChangesNothing) {
    const ShortcutRun spared = RunScene(SceneOf(GetParam()), true, 120);
    const ShortcutRun searched = RunScene(SceneOf(GetParam()), false, 120);
    EXPECT_GT(spared.spared, 0);  // the shortcut was taken
    EXPECT_EQ(searched.spared, 0);
    ExpectSameSteps(spared, searched);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedSetSearchTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
