/*
 * Checks a controller shortcut with a table of small scenes, each made of a build function and a
 * callback that disturbs the scene at chosen steps. Simulate builds the scene in its own engine
 * and runs 60 steps of 0.02 s: the callback acts first, then the engine steps and Stander moves
 * the person. After each step the physics digest and the person's own state are folded into one
 * number, while hits and contacts collect as text to be read at the end. The parametrised test
 * calls Simulate twice per row, compares the numbers in step order so the earliest difference is
 * named, and then compares the text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridMesh.h"
#include "PhysicsFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

// A controller whose move starts where the last one did, with nothing changed around it,
// answers from that move. Each row runs a small scene twice, in fresh engines, once with the
// shortcut and once working every move out, and the two runs must agree step by step, bit for
// bit: the controller's place, flags, velocity and every hit it hears, what bodies near it
// hear, and everything Bullet holds.

namespace {

// Moves its controller every physics step the way the player's mover does: a push into the
// ground while grounded, gravity while airborne, and `speed` across.
class Stander : public Behaviour {
public:
    Vector3 speed;
    float fall = 0.f;
    std::vector<std::string> heard;

protected:
    void FixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        // Grounded, the push is reset to the same -2 each time, which at 0.02 s asks for 0.04 m
        // down, so a person standing still repeats an identical move. Once airborne, gravity adds
        // up from that -2, or from 0 if he has not yet landed.
        fall = cc->isGrounded() ? -2.f : fall + Physics::gravity().y * Time::deltaTime();
        cc->Move((speed + Vector3::up * fall) * Time::deltaTime());
    }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        std::string line = hit.gameObject()->name();
        // The raw bits are written rather than the decimal value, since std::to_string keeps six
        // decimals and would hide a difference in the last bits.
        for (float f : {hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y,
                        hit.normal.z, hit.moveDirection.y, hit.moveLength}) {
            line += " " + std::to_string(std::bit_cast<std::uint32_t>(f));
        }
        if (hit.rigidbody) line += " body";
        heard.push_back(line);
    }
};

struct Scene {
    GameObject* person = nullptr;
    // Simulate calls this without checking it, and an empty std::function throws when called, so
    // rows with nothing to do pass an empty lambda.
    std::function<void(int)> act;  // before each step
};

GameObject* Person(Vector3 feet) {
    GameObject* go = GameObject::Create("Person");
    go->transform()->SetPosition(feet);
    // The centre is raised by 1 so that the transform, which the rows place and the digest reads,
    // sits at the feet.
    go->AddComponent<CharacterController>([](CharacterController& cc) { cc.SetCenter({0, 1, 0}); });
    go->AddComponent<Stander>();
    return go;
}

GameObject* Slab(const std::string& name, Vector3 pos, Vector3 size,
                 Quaternion turn = Quaternion::identity) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(turn);
    go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
    return go;
}

// The box is 1 thick and placed by its centre, so a top of -4 puts the centre at -4.5.
GameObject* Ground(float top = 0.f) { return Slab("Ground", {0, top - 0.5f, 0}, {40, 1, 40}); }

// A street of 1 m cells as one triangle mesh, its top at y = 0 (the city's ground is meshes).
GameObject* Street() {
    constexpr int n = 8;
    // With n = 8 the grid starts at -4 on x and z, which centres the street on the origin.
    auto mesh = GridMesh(n, [](int, int) { return 0.f; }, {-n / 2.f, 0, -n / 2.f});
    GameObject* go = GameObject::Create("Street");
    go->AddComponent<MeshCollider>([mesh](MeshCollider& m) { m.SetSharedMesh(mesh); });
    return go;
}

// A body that hears its contacts.
GameObject* Crate(const std::string& name, Vector3 pos, bool kinematic = false) {
    GameObject* go = Slab(name, pos, {1, 1, 1});
    go->AddComponent<Rigidbody>([kinematic](Rigidbody& r) { r.SetIsKinematic(kinematic); });
    go->AddComponent<ContactLog>();
    return go;
}

struct KeptMoveRow {
    const char* name;
    std::function<Scene()> build;
    // False only drops the demand that a move was kept; the two runs must still agree.
    bool kept = true;  // the shortcut is taken at least once
};

const KeptMoveRow kRows[] = {
    {"standingOnFlatGround", [] {
         Ground();
         // Starting 0.1 above the ground makes him fall and land first, so the run covers both
         // airborne and standing steps.
         return Scene{Person({0, 0.1f, 0}), [](int) {}};
     }},
    {"standingOnATriangleMesh", [] {
         Street();
         return Scene{Person({0.3f, 0.1f, 0.2f}), [](int) {}};
     }},
    {"standingOnASlope", [] {
         Slab("Slope", {0, -0.5f, 0}, {20, 1, 20}, Quaternion::Euler(0, 0, 20));
         return Scene{Person({0, 0.6f, 0}), [](int) {}};
     }},
    {"standingOnASlopeTooSteepSlidesDown", [] {
         Slab("Slope", {0, -0.5f, 0}, {20, 1, 20}, Quaternion::Euler(0, 0, 60));
         // A floor further down, its top at -6, for whatever slides off the slope.
         Ground(-6.f);
         return Scene{Person({0, 1.f, 0}), [](int) {}};
     }, false},
    {"ridingAPlatformThatMovesAndStops", [] {
         Ground(-3.f);
         GameObject* lift = Crate("Lift", {0, -0.5f, 0}, true);
         // The scale turns the unit box into a 4 x 1 x 4 platform whose top is at y = 0, since its
         // centre is at -0.5.
         lift->transform()->SetLocalScale({4, 1, 4});
         return Scene{Person({0, 0.1f, 0}), [lift](int i) {
                          // i / 10 counts blocks of ten steps and the odd ones move: 10 to 19, 30
                          // to 39 and 50 to 59. Each block lifts the platform 0.2 and shifts it
                          // 0.1, with ten still steps before it.
                          if ((i / 10) % 2 == 1)
                              lift->transform()->SetPosition(lift->transform()->position() +
                                                             Vector3{0.01f, 0.02f, 0});
                      }};
     }},
    {"standingOnACarRoofThatDrivesOff", [] {
         Ground();
         GameObject* car = Crate("Car", {0, 0.75f, 0}, true);
         car->transform()->SetLocalScale({2, 1.5f, 4});
         return Scene{Person({0, 1.6f, 0}), [car](int i) {
                          // Steps 25 to 59 make 35 moves of 0.05, or 1.75 m. That is less than the
                          // roof's half length of 2, so there is still roof at z = 0 at the end.
                          if (i >= 25)
                              car->transform()->SetPosition(car->transform()->position() +
                                                            Vector3{0, 0, 0.05f});
                      }};
     }},
    {"aCrateDroppedBesideHim", [] {
         Ground();
         return Scene{Person({0, 0.1f, 0}), [](int i) {
                          // The crate's near side is at x = 0.7 and its underside at 2, so it
                          // comes down next to him and not on his head.
                          if (i == 15) Crate("Crate", {1.2f, 2.5f, 0});
                      }};
     }},
    {"aCrateDroppedOnHim", [] {
         Ground();
         return Scene{Person({0, 0.1f, 0}), [](int i) {
                          if (i == 15) Crate("Crate", {0.2f, 3.5f, 0});
                      }};
     }},
    {"aWallMovedIntoHim", [] {
         Ground();
         GameObject* wall = Slab("Wall", {2.f, 1.5f, 0}, {1, 3, 4});
         return Scene{Person({0, 0.1f, 0}), [wall](int i) {
                          // The wall's near face starts at x = 1.5, and 25 moves of 0.05 bring it
                          // to 0.25, well inside the space he stands in.
                          if (i >= 15 && i < 40)
                              wall->transform()->SetPosition(wall->transform()->position() +
                                                             Vector3{-0.05f, 0, 0});
                      }};
     }},
    {"steppingOffAKerbAndStopping", [] {
         Ground();
         Slab("Kerb", {-2.5f, 0.1f, 0}, {5, 0.2f, 6});
         Scene s{Person({-1.f, 0.3f, 0}), [](int) {}};
         // The callback needs the person, who exists only once the Scene is built, so it is
         // assigned afterwards and captures the pointer by value.
         s.act = [p = s.person](int i) {
             p->GetComponent<Stander>()->speed = i >= 10 && i < 25 ? Vector3{2, 0, 0} : Vector3::zero;
         };
         return s;
     }},
    {"theGroundsLayerStopsCollidingWithHis", [] {
         Ground()->SetLayer(8);
         // This lower ground keeps its default layer, so ignoring layers 8 and 9 leaves it solid
         // for him to land on.
         Ground(-4.f);
         Scene s{Person({0, 0.1f, 0}), [](int) {}};
         s.person->SetLayer(9);
         s.act = [](int i) {
             if (i == 20) Physics::IgnoreLayerCollision(8, 9);
         };
         return s;
     }},
    {"theGroundIsIgnoredByHimAlone", [] {
         GameObject* g = Ground();
         Ground(-4.f);
         Scene s{Person({0, 0.1f, 0}), [](int) {}};
         s.act = [g, p = s.person](int i) {
             if (i == 20)
                 Physics::IgnoreCollision(g->GetComponent<BoxCollider>(), p->GetComponent<CharacterController>());
         };
         return s;
     }},
    {"theGroundTurnsIntoATrigger", [] {
         GameObject* g = Ground();
         Ground(-4.f);
         return Scene{Person({0, 0.1f, 0}), [g](int i) {
                          if (i == 20) g->GetComponent<BoxCollider>()->SetIsTrigger(true);
                      }};
     }},
    {"theGroundIsSwitchedOffAndOn", [] {
         GameObject* g = Ground();
         Ground(-4.f);
         return Scene{Person({0, 0.1f, 0}), [g](int i) {
                          // Steps 20 and 21 run without the upper ground, so he has begun to drop
                          // when it comes back before step 22.
                          if (i == 20) g->GetComponent<BoxCollider>()->SetEnabled(false);
                          if (i == 22) g->GetComponent<BoxCollider>()->SetEnabled(true);
                      }};
     }},
    {"theGroundIsReplacedByALowerOne", [] {
         Ground();
         return Scene{Person({0, 0.1f, 0}), [](int i) {
                          if (i != 20) return;
                          // Destroyed at once, so the old ground is gone before its replacement is
                          // made and the two never share a step.
                          Object::DestroyImmediate(GameObject::Find("Ground"));
                          Ground(-0.05f);
                      }};
     }},
    {"theGroundIsReplacedByATwin", [] {
         Ground();
         return Scene{Person({0, 0.1f, 0}), [](int i) {
                          if (i != 20) return;
                          Object::DestroyImmediate(GameObject::Find("Ground"));
                          // Same place and size as the ground it replaces, so only the object
                          // differs. Stander's lines begin with the name of what was hit, so an
                          // answer still naming the old ground would show up in them.
                          Slab("Twin", {0, -0.5f, 0}, {40, 1, 40});
                      }};
     }},
    {"theSlopeTurnsRoundUnderHim", [] {
         GameObject* slope = Slab("Slope", {0, -0.5f, 0}, {20, 1, 20}, Quaternion::Euler(0, 0, 20));
         return Scene{Person({0, 0.6f, 0}), [slope](int i) {
                          if (i == 20) slope->transform()->SetRotation(Quaternion::Euler(0, 180, 20));
                      }};
     }},
    {"theGroundBecomesHisChild", [] {
         GameObject* g = Ground();
         Ground(-4.f);
         Scene s{Person({0, 0.1f, 0}), [](int) {}};
         s.act = [g, p = s.person](int i) {
             if (i == 20) g->transform()->SetParent(p->transform(), true);
         };
         return s;
     }},
    {"hisSkinGrows", [] {
         Ground();
         Scene s{Person({0, 0.1f, 0}), [](int) {}};
         s.act = [p = s.person](int i) {
             // The ground and his place are left alone here; only a setting of the controller
             // itself changes.
             if (i == 20) p->GetComponent<CharacterController>()->skinWidth = 0.12f;
         };
         return s;
     }},
    {"twoGroundsMeetUnderHimAtOneHeight", [] {
         // Left ends at x = 0.1 and Right begins at -0.1, so both lie under him with their tops
         // level at 0.
         Slab("Left", {-4.9f, -0.5f, 0}, {10, 1, 10});
         Slab("Right", {4.9f, -0.5f, 0}, {10, 1, 10});
         return Scene{Person({0, 0.1f, 0}), [](int) {}};
     }, false},
};

struct StepsSeen {
    std::vector<std::uint64_t> steps;  // one digest a step
    std::vector<std::string> heard;
    int kept = 0;
};

// Folds in the float's bits, so 0 and -0 count as different. Xor and multiplying by an odd number
// can both be undone modulo 2^64, so two unequal digests stay unequal when the same values follow.
std::uint64_t Mix(std::uint64_t h, float f) {
    return (h ^ std::bit_cast<std::uint32_t>(f)) * 1099511628211ull;
}

StepsSeen Simulate(const KeptMoveRow& row, bool shortcuts) {
    Engine e;
    // Entered before any of the static calls below, which take no engine argument.
    Engine::Scope scope(e);
    Time::SetFixedDeltaTime(0.02f);
    // Set before the scene is built, so the choice holds from the first step.
    PhysicsWorld::Get().SetShortcuts(shortcuts);
    Scene s = row.build();
    StepsSeen run;
    std::uint64_t lastVersion = 0;
    for (int i = 0; i < 60; ++i) {
        s.act(i);
        e.Step(0.02f);
        const auto* cc = s.person->GetComponent<CharacterController>();
        std::uint64_t h = PhysicsWorld::Get().Digest();
        const Vector3 p = s.person->transform()->position(), v = cc->velocity();
        for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) h = Mix(h, f);
        h = (h ^ static_cast<std::uint64_t>(cc->collisionFlags())) * 1099511628211ull;
        // Versions count across engines; whether this step wrote the transform does not.
        const std::uint64_t version = s.person->transform()->version();
        h = (h ^ (version != lastVersion ? 1u : 0u)) * 1099511628211ull;
        lastVersion = version;
        run.steps.push_back(h);
    }
    run.heard = s.person->GetComponent<Stander>()->heard;
    // Rows give these names only to objects made by Crate(), which adds the ContactLog read here.
    // A body under another name would go unheard unless it is added to this list.
    for (const char* name : {"Crate", "Lift", "Car"}) {
        if (GameObject* go = GameObject::Find(name)) {
            const auto& lines = go->GetComponent<ContactLog>()->lines;
            run.heard.insert(run.heard.end(), lines.begin(), lines.end());
        }
    }
    // Read, like the logs above, before the objects are destroyed, after which the person pointer
    // must not be used.
    run.kept = s.person->GetComponent<CharacterController>()->movesKept();
    e.DestroyAllObjects();
    return run;
}

class KeptMoveTest : public testing::TestWithParam<KeptMoveRow> {};

TEST_P(KeptMoveTest, answeringFromTheLastMoveChangesNothing) {
    const StepsSeen kept = Simulate(GetParam(), true);
    const StepsSeen worked = Simulate(GetParam(), false);
    if (GetParam().kept) {
        EXPECT_GT(kept.kept, 0);  // the shortcut was taken
    }
    // Shows that the switch really turns the shortcut off; otherwise the runs could agree by both
    // taking it.
    EXPECT_EQ(worked.kept, 0);
    // Stops the test on a mismatch, because the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(kept.steps.size(), worked.steps.size());
    for (std::size_t i = 0; i < kept.steps.size(); ++i)
        ASSERT_EQ(kept.steps[i], worked.steps[i]) << "first difference after step " << i;
    EXPECT_EQ(kept.heard, worked.heard);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds every row's name.
INSTANTIATE_TEST_SUITE_P(Table, KeptMoveTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
