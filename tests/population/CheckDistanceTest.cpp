/*
 * Runs the component for a few frames and compares the text it logs with hand-worked distances.
 * The fixture's log listener gathers the messages in lines, which the test clears before checking
 * for silence.
 */
#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "population/CheckDistance.h"
#include "support/EngineFixture.h"

namespace {

class CheckDistanceTest : public EngineFixture {
protected:
    void SetUp() override {
        Debug::messageReceived().Add([this](const std::string& text, LogType) { lines.push_back(text); });
    }
    std::vector<std::string> lines;
};

TEST_F(CheckDistanceTest, logsTheDistanceEveryFrameAndNothingWithoutBothEnds) {
    Transform* a = GameObject::Create("Player")->transform();
    Transform* b = GameObject::Create("Enemy")->transform();
    // A 3-4-5 triangle: the distance is exactly 5, so the text has no decimals.
    b->SetPosition({3.f, 0.f, 4.f});
    CheckDistance* c = GameObject::Create("Checker")->AddComponent<CheckDistance>([&](CheckDistance& x) {
        x.player = a;
        x.enemy = b;
    });
    Step(3);
    EXPECT_EQ(lines, (std::vector<std::string>{"5", "5", "5"}));
    b->SetPosition({0.f, 0.f, 2.5f});
    Step();
    EXPECT_EQ(lines.back(), "2.5");
    lines.clear();
    // The destroyed enemy leaves a reference that reads as false, which must stop the logging.
    Object::DestroyImmediate(b->gameObject());
    Step(2);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(c->enemy);
}

}  // namespace
