// Chat across three clients of one room, end to end through the HUD: Ann opens her panel,
// types a line with a listed word and presses send; Bob and Cid read it filtered under her
// name, with the unread mark on their closed panels, and it never comes back to her. Bob's
// client then forges a line past his own HUD (another sender's name, markup, an unfiltered
// word): Ann and Cid read it under Bob's name, harmless and filtered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "services/BadWordFilter.h"
#include "shared/MapName.h"

using namespace match_bed;

namespace {

constexpr int kNoobTown = static_cast<int>(MapName::NoobTown);

// This client's chat lines, oldest first.
std::vector<std::string> ChatLines() {
    std::vector<std::string> out;
    const MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return out;
    for (const Ref<GameObject>& l : ui->chatLines) {
        const Text* t = l ? l->GetComponent<Text>() : nullptr;
        if (t) out.push_back(t->text());
    }
    return out;
}
bool UnreadShown() {
    const MPUIManager* ui = MPUIManager::Instance();
    return ui && ui->unreadMsg && ui->unreadMsg->activeSelf();
}
void PressButton(const char* name) {
    GameObject* g = GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    g->GetComponent<Button>()->Press();
}
// "YOU " followed by one of the filter's replacements: the word it drew.
std::string Replacement(const std::string& text, const std::string& before) {
    for (const auto w : BadWordFilter::funnyWords) {
        if (text == before + std::string(w)) return std::string(w);
    }
    return "";
}

class ChatRoad : public testing::Test {
protected:
    MatchBed bed;
};

TEST_F(ChatRoad, aLineReachesTheOthersFilteredAndAForgedOneArrivesHarmlessUnderItsTrueSender) {
    ASSERT_TRUE(bed.started());
    const auto room = bed.Room({"Ann", "Bob", "Cid"}, kNoobTown, LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 3u);
    GameThread& ann = *room[0];
    GameThread& bob = *room[1];
    GameThread& cid = *room[2];
    for (GameThread* g : room) {
        ASSERT_TRUE(g->WaitFor([] { return Own<MPPlayerController>() != nullptr; })) << g->name();
    }

    ann.Run([] {
        PressButton("Chat");
        InputField* field = GameObject::Find("Chat Input")->GetComponent<InputField>();
        field->ActivateInputField();
        field->Type("you ass");
        PressButton("Send Chat");
        EXPECT_EQ(field->text(), "");
        return 0;
    });
    ASSERT_TRUE(bed.Frames(5));

    const std::vector<std::string> annSees = ann.Run(ChatLines);
    ASSERT_EQ(annSees.size(), 1u);
    const std::string word = Replacement(annSees[0], "<color=cyan>Ann</color> :YOU ");
    ASSERT_FALSE(word.empty()) << annSees[0];
    for (GameThread* g : {&bob, &cid}) {
        const std::vector<std::string> seen = g->Run(ChatLines);
        ASSERT_EQ(seen.size(), 1u) << g->name();
        // The word Ann's filter drew, not one drawn again on arrival.
        EXPECT_EQ(seen[0], "<color=lime>Ann</color> : YOU " + word) << g->name();
        EXPECT_TRUE(g->Run(UnreadShown)) << g->name();
    }
    EXPECT_FALSE(ann.Run(UnreadShown));

    // Bob's client forges: Ann's name, a closing tag and colour of its own, an unfiltered word.
    bob.Run([] {
        const std::int32_t view = Own<MPPlayerController>()->networkView()->ViewID();
        NetworkClient::Get().SendAsIs(Msg::Rpc{view, "RecieveChatMessage", static_cast<std::uint8_t>(RpcTarget::Others),
                                               0, {std::string("Ann"), std::string("</color><color=red>ass")}});
        return 0;
    });
    ASSERT_TRUE(bed.Frames(5));
    for (GameThread* g : {&ann, &cid}) {
        const std::vector<std::string> seen = g->Run(ChatLines);
        ASSERT_FALSE(seen.empty()) << g->name();
        const std::string& line = seen.back();
        EXPECT_EQ(line.rfind("<color=lime>Bob</color> : ", 0), 0u) << g->name() << ": " << line;
        // One colour tag opened and closed, ours; the rest shows as typed, the word replaced.
        std::vector<char32_t> cs;
        bool onlyOurColour = true;
        for (const RichText::Char& c : RichText::Parse(line, true)) {
            cs.push_back(c.c);
            onlyOurColour = onlyOurColour && (!c.hasColor || c.color == Color(0.f, 1.f, 0.f, 1.f));
        }
        EXPECT_TRUE(onlyOurColour) << g->name();
        const std::string shown = RichText::Encode(cs);
        EXPECT_FALSE(Replacement(shown, "Bob : \u2039/COLOR>\u2039COLOR=RED>").empty()) << g->name() << ": " << shown;
    }
    EXPECT_EQ(bob.Run(ChatLines).size(), 1u);  // his forged line never comes back to him
}

}  // namespace
