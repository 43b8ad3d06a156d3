#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "ShortcutRuns.h"

// A sync after a few dozen transform writes, too many for the partial sync, goes through
// only the colliders below the written transforms, in the order the pass over every collider
// meets them. Each row runs a small scene twice, in fresh engines, once visiting only those
// and once going through every collider, and the two runs must agree step by step on what
// Bullet holds (boxes, leaves, stages, the order of its lists and pairs), on every pose bit
// for bit and on every callback heard.

namespace {

using Scene = ShortcutScene;

struct WrittenRow {
    const char* name;
    std::function<Scene()> build;
};

// A street of still walls the pass over every collider goes through.
void Street() {
    FixedBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 30; ++i)
        FixedBox("Wall" + std::to_string(i), {-15.f + float(i), 1, 8}, {0.9f, 2, 0.3f});
}

// Empty transforms written every step (a HUD's, a camera rig's): writes with nothing below.
std::vector<Transform*> Markers(int n) {
    std::vector<Transform*> out;
    for (int i = 0; i < n; ++i)
        out.push_back(GameObject::Create("Marker" + std::to_string(i))->transform());
    return out;
}

void Nudge(const std::vector<Transform*>& markers, int step) {
    for (Transform* t : markers) t->SetPosition({0.01f * float(step), 5, 0});
}

const WrittenRow kRows[] = {
    // A wheel turning, each cabin turned back to hang level (one write for the wheel and one
    // for each cabin), a trigger on one cabin and a crate dropped onto the lowest.
    {"wheelOfCabinsTurningOverACrate",
     [] {
         Scene s;
         Street();
         GameObject* wheel = GameObject::Create("Wheel");
         wheel->transform()->SetPosition({0, 6, 0});
         std::vector<Transform*> cabins;
         for (int i = 0; i < 18; ++i) {
             const float a = 6.2831853f * float(i) / 18.f;
             GameObject* cabin =
                 FixedBox("Cabin" + std::to_string(i), {0, 0, 0}, {0.8f, 0.6f, 0.8f});
             cabin->transform()->SetParent(wheel->transform(), false);
             cabin->transform()->SetLocalPosition({5.f * std::sin(a), -5.f * std::cos(a), 0});
             cabins.push_back(cabin->transform());
         }
         GameObject* zone = GameObject::Create("Zone");
         zone->transform()->SetParent(cabins[3], false);
         zone->AddComponent<SphereCollider>([](SphereCollider& c) {
             c.SetRadius(0.6f);
             c.SetIsTrigger(true);
         });
         s.logs.push_back(zone->AddComponent<ContactLog>());
         LoggedCrate("Crate", {0.3f, 2.5f, 0}, s);
         s.watched.push_back(cabins[0]);
         s.act = [wheel, cabins](int i) {
             const float turn = 1.5f * float(i);
             wheel->transform()->SetRotation(Quaternion::Euler({0, 0, turn}));
             for (Transform* c : cabins) c->SetLocalRotation(Quaternion::Euler({0, 0, -turn}));
         };
         return s;
     }},
    // Sliding doors written last to first: the pass meets them first to last, and so must
    // the visit of what lies below the writes (the broadphase lists them in the order met).
    {"doorsWrittenLastToFirst",
     [] {
         Scene s;
         Street();
         std::vector<Transform*> doors;
         for (int i = 0; i < 20; ++i)
             doors.push_back(
                 FixedBox("Door" + std::to_string(i), {-10.f + float(i), 1, 0}, {0.2f, 2, 0.9f})
                     ->transform());
         LoggedCrate("Crate", {-9.6f, 0.4f, 0}, s);
         s.watched.push_back(doors[0]);
         s.act = [doors](int i) {
             for (auto it = doors.rbegin(); it != doors.rend(); ++it)
                 (*it)->SetPosition((*it)->position() + Vector3{0, 0, 0.01f * float(i % 5)});
         };
         return s;
     }},
    // Writes with nothing below, and now and then a door among them pushing a crate; a sweep
    // far past the log's reach falls back to the whole pass.
    {"markersWrittenWhileADoorSwings",
     [] {
         Scene s;
         Street();
         const std::vector<Transform*> markers = Markers(24);
         GameObject* door = FixedBox("Door", {1, 1, 0}, {0.2f, 2, 1.4f});
         LoggedCrate("Crate", {1.6f, 0.4f, 0.3f}, s);
         const std::vector<Transform*> crowd = Markers(140);
         s.watched.push_back(door->transform());
         s.act = [markers, crowd, door](int i) {
             Nudge(markers, i);
             if (i >= 8 && i < 20)
                 door->transform()->SetPosition({1.f + 0.03f * float(i - 7), 1, 0});
             if (i == 25) Nudge(crowd, i);
             if (i >= 30 && i < 34)
                 door->transform()->SetRotation(Quaternion::Euler({0, 8.f * float(i - 29), 0}));
         };
         return s;
     }},
    // Among the writes: a collider resized, an object with colliders below it given a new
    // parent, one written and destroyed, one added, a layer changed.
    {"writesAmongResizesReparentsAndDestroys",
     [] {
         Scene s;
         Street();
         const std::vector<Transform*> markers = Markers(20);
         GameObject* post = FixedBox("Post", {-2, 0.5f, 0});
         GameObject* rack = GameObject::Create("Rack");
         rack->transform()->SetPosition({2, 0, 0});
         GameObject* shelf = FixedBox("Shelf", {0, 0, 0}, {1.5f, 0.2f, 0.6f});
         shelf->transform()->SetParent(rack->transform(), false);
         shelf->transform()->SetLocalPosition({0, 0.6f, 0});
         GameObject* gone = FixedBox("Gone", {-4, 0.5f, 0});
         LoggedCrate("OnShelf", {2, 1.5f, 0}, s);
         LoggedCrate("ByPost", {-1.3f, 0.4f, 0}, s);
         s.watched.push_back(shelf->transform());
         s.act = [markers, post, rack, shelf, gone](int i) {
             Nudge(markers, i);
             if (i == 6) post->GetComponent<BoxCollider>()->SetSize({1.6f, 1, 1});
             if (i == 10) shelf->transform()->SetParent(post->transform(), true);
             if (i >= 12 && i < 18)
                 post->transform()->SetPosition({-2.f + 0.05f * float(i - 11), 0.5f, 0});
             if (i == 20) shelf->transform()->SetParent(rack->transform(), false);
             if (i == 24) {
                 gone->transform()->SetPosition({-4, 0.6f, 0});
                 GameObject::Destroy(gone);
             }
             if (i == 28) FixedBox("Late", {-1.3f, 0.5f, 1.1f});
             if (i == 32) post->SetLayer(3);
             if (i >= 34) rack->transform()->SetPosition({2.f - 0.02f * float(i - 33), 0, 0});
         };
         return s;
     }},
};

class WrittenSyncTest : public testing::TestWithParam<WrittenRow> {};

TEST_P(WrittenSyncTest, visitingOnlyWhatLiesBelowTheWritesChangesNothing) {
    const ShortcutRun below = RunScene(GetParam().build, true, 45);
    const ShortcutRun all = RunScene(GetParam().build, false, 45);
    EXPECT_GT(below.scans, 0);  // the shortcut was taken
    EXPECT_EQ(all.scans, 0);
    ExpectSameSteps(below, all);
}

INSTANTIATE_TEST_SUITE_P(Table, WrittenSyncTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
