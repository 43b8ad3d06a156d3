#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

// A writer that would write a transform with the pose it already holds tells the physics
// instead (PhysicsWorld::StoodStill): the next sync has to place what hangs there exactly as
// the write would have, even though the transform's version did not move and the sync
// passes over every other collider and body, unchanged, without a look. Each case runs a
// small scene twice, once with the write and once with the word, and both runs have to
// leave Bullet and every callback the same, bit for bit.

namespace {

// Writes its own transform `writes` times a frame while `on`: enough writes that the next
// sync cannot know them all, so it passes over every collider and body.
class Fidget : public Behaviour {
public:
    int writes = 0;

protected:
    void Update() override {
        for (int i = 0; i < writes; ++i) transform()->SetLocalPosition({0, float(i), 0});
    }
};

enum class Hanging { StaticBox, KinematicBody, Trigger, DynamicCompound, Controller };

struct Case {
    const char* name;
    Hanging hanging;
    // Where the crate rests: in reach of the placing's wake, or (beside a kinematic one,
    // which would keep it awake from close by) out of it.
    float crateX;
    bool wakesCrate;  // the placing wakes the sleeping crate
};

struct Outcome {
    bool crateSleptBefore = false;
    bool crateAwakeAfter = false;
    std::uint64_t bullet = 0;  // every object's frame, box and activation, after one step
    std::uint64_t poses = 0;   // where the loose bodies ended
    std::vector<std::string> heard;
};

void Mix(std::uint64_t& h, float f) {
    h ^= std::bit_cast<std::uint32_t>(f);
    h *= 1099511628211ull;
}

class StoodStillTest : public ::testing::TestWithParam<Case> {
protected:
    // `stoodStill`: the rig is left alone and the physics told; otherwise written in place.
    static Outcome Run(const Case& c, bool stoodStill) {
        Engine e;
        Engine::Scope scope(e);
        Time::SetFixedDeltaTime(0.02f);
        Outcome out;
        {
            GameObject* ground = GameObject::Create("Ground");
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 1, 60}); });
            // Props that stand still all along: the full pass goes by them.
            for (int i = 0; i < 40; ++i) {
                GameObject* prop = GameObject::Create("Prop" + std::to_string(i));
                prop->transform()->SetPosition({-20.f + float(i % 10) * 2.f, 0.5f, 15.f + float(i / 10) * 2.f});
                prop->AddComponent<BoxCollider>();
            }
            GameObject* rig = GameObject::Create("Rig");
            rig->transform()->SetPosition({0.3f, 0, 0});
            GameObject* part = GameObject::Create("Part");
            part->transform()->SetParent(rig->transform(), false);
            part->transform()->SetLocalPosition({0, 0.6f, 0});
            switch (c.hanging) {
                case Hanging::StaticBox:
                    part->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 1.2f, 1}); });
                    break;
                case Hanging::KinematicBody:
                    part->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 1.2f, 1}); });
                    part->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
                    break;
                case Hanging::Trigger:
                    part->AddComponent<BoxCollider>([](BoxCollider& b) {
                        b.SetSize({1, 1.2f, 1});
                        b.SetIsTrigger(true);
                    });
                    break;
                case Hanging::DynamicCompound: {
                    part->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1, 1.2f, 1}); });
                    part->AddComponent<Rigidbody>();
                    GameObject* lid = GameObject::Create("Lid");
                    lid->transform()->SetParent(part->transform(), false);
                    lid->transform()->SetLocalPosition({0, 0.7f, 0});
                    lid->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.2f); });
                    break;
                }
                case Hanging::Controller:
                    part->AddComponent<CharacterController>([](CharacterController& cc) {
                        cc.SetRadius(0.5f);
                        cc.SetHeight(1.2f);
                    });
                    break;
            }
            part->AddComponent<ContactLog>();
            // A crate resting beside the part.
            GameObject* crate = GameObject::Create("Crate");
            crate->transform()->SetPosition({c.crateX, 0.4f, 0.f});
            crate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.8f, 0.8f, 0.8f}); });
            crate->AddComponent<Rigidbody>();
            auto* crateLog = crate->AddComponent<ContactLog>();
            GameObject* fidget = GameObject::Create("Fidget");
            auto* writer = fidget->AddComponent<Fidget>();

            for (int s = 0; s < 200; ++s) Engine::Get().Step(0.02f);
            Rigidbody* crateBody = crate->GetComponent<Rigidbody>();
            out.crateSleptBefore = crateBody->IsSleeping();
            Rigidbody* partBody = part->GetComponent<Rigidbody>();
            if (partBody && !partBody->isKinematic()) out.crateSleptBefore &= partBody->IsSleeping();

            writer->writes = Transform::kRecentWrites + 4;
            if (stoodStill) {
                PhysicsWorld::Get().StoodStill(*rig->transform());
            } else {
                rig->transform()->SetLocalPosition(rig->transform()->localPosition());
            }
            Engine::Get().Step(0.02f);
            out.crateAwakeAfter = !crateBody->IsSleeping();
            out.bullet = PhysicsWorld::Get().Digest();
            writer->writes = 0;
            for (int s = 0; s < 40; ++s) Engine::Get().Step(0.02f);

            std::uint64_t h = 1469598103934665603ull;
            for (GameObject* go : {part, crate}) {
                const Vector3 p = go->transform()->position();
                const Quaternion q = go->transform()->rotation();
                for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Mix(h, f);
            }
            out.poses = h;
            out.heard = crateLog->lines;
            const auto& partLines = part->GetComponent<ContactLog>()->lines;
            out.heard.insert(out.heard.end(), partLines.begin(), partLines.end());
        }
        e.DestroyAllObjects();
        return out;
    }
};

TEST_P(StoodStillTest, placesWhatHangsThereAsAWriteInPlaceWould) {
    const Case& c = GetParam();
    const Outcome written = Run(c, false);
    const Outcome told = Run(c, true);
    ASSERT_TRUE(written.crateSleptBefore);
    EXPECT_EQ(written.crateAwakeAfter, c.wakesCrate);
    EXPECT_EQ(told.crateAwakeAfter, written.crateAwakeAfter);
    EXPECT_EQ(told.bullet, written.bullet);
    EXPECT_EQ(told.poses, written.poses);
    EXPECT_EQ(told.heard, written.heard);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Hangings, StoodStillTest,
    ::testing::Values(Case{"StaticBox", Hanging::StaticBox, 1.25f, true},
                      Case{"KinematicBody", Hanging::KinematicBody, 1.4f, false},
                      Case{"Trigger", Hanging::Trigger, 1.25f, false},
                      Case{"DynamicCompound", Hanging::DynamicCompound, 1.25f, true},
                      Case{"Controller", Hanging::Controller, 1.4f, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
