// The developer panel and the developer actions outside a room.

#include "online/match/DevTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "support/EngineFixture.h"

namespace {

// Runs the developer panel and the two online managers with no server, so every action happens
// outside a room. SetUp builds a boot object with the connection client, a canvas holding one
// text, and a panel that writes to that text. From then on each logged message is collected in
// lines, while errors are counted in the list kept by the engine fixture. The tests call the panel
// or a manager directly and read the text, lines or the error count.
class DevPanel : public EngineFixture {
protected:
    void SetUp() override {
        GameObject::Create("Boot")->AddComponent<LumoManager>();
        GameObject* canvas = DefaultControls::CreateCanvas("Dev", {1280.f, 720.f});
        info = DefaultControls::CreateText(canvas, "Info", "");
        panel = GameObject::Create("Dev Tools")->AddComponent<DevTools>([this](DevTools& d) { d.infoTxt = info; });
        lines.clear();
        // Registered last, so messages logged while the objects were built stay out of lines. The
        // callback holds this, so TearDown must remove it by its token before the fixture goes.
        token = Debug::messageReceived().Add([this](const std::string& t, LogType) { lines.push_back(t); });
    }
    void TearDown() override { Debug::messageReceived().Remove(token); }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    Text* info = nullptr;
    DevTools* panel = nullptr;
    std::vector<std::string> lines;
    std::uint64_t token = 0;
};

TEST_F(DevPanel, isPresentOnlyWhileItLives) {
    EXPECT_EQ(DevTools::Instance(), panel);
    Object::Destroy(panel->gameObject());
    Step();
    EXPECT_EQ(DevTools::Instance(), nullptr);
}

TEST_F(DevPanel, rewritesThePlayerCountEveryFrame) {
    Step();
    const std::string line = "Total Player in server: " + LumoManager::Instance()->GetPlayerCount();
    EXPECT_EQ(info->text(), line);
    // Foreign text proves that the next frame writes the line again; without it an old value would
    // pass too.
    info->SetText("scribbled");
    Step();
    EXPECT_EQ(info->text(), line);
}

TEST_F(DevPanel, roomActionsOutsideARoomAreRefusedWithOneErrorEach) {
    panel->ForceLoad();
    // Stops here unless the count is exactly one, so the two expected below means one more from
    // CloseRoom.
    ASSERT_EQ(errors.size(), 1u);
    panel->CloseRoom();
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DevPanel, debugActionsLogScoresAndTheClock) {
    LumoManager::Instance()->DebugProps();
    EXPECT_TRUE(Logged("Kills : "));
    EXPECT_TRUE(Logged("Map : no room"));
    LumoPlayerManager* coordinator = GameObject::Create("Coordinator")->AddComponent<LumoPlayerManager>();
    coordinator->Debuggg();
    EXPECT_TRUE(Logged("Time : "));
    EXPECT_TRUE(Logged("Time Stamp : "));
    EXPECT_TRUE(coordinator->GetSortedPlayerScores().empty());
}

}  // namespace
