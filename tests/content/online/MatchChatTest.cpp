// The match HUD's chat panel on the scene's own layout: the line forms, the unread mark and
// the chat button, the wobble, what a peer's markup and length can do to a line, the bound
// on lines, the word filter on both ends, and a send with nothing (or nobody) to send it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/online/MatchHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/math/Random.h"
#include "online/interface/MPUIManager.h"
#include "services/BadWordFilter.h"
#include "support/EngineFixture.h"

namespace {

// A line as a player sees it: the characters left after the markup, and their looks.
struct Shown {
    std::string text;
    std::vector<RichText::Char> chars;
};
// Both fields come from one parse, so chars[i] is the i-th character of the text, which is not its
// i-th byte once a letter takes several bytes.
Shown Parse(const std::string& markup) {
    Shown s;
    s.chars = RichText::Parse(markup, true);
    std::vector<char32_t> cs;
    for (const RichText::Char& c : s.chars) cs.push_back(c.c);
    s.text = RichText::Encode(cs);
    return s;
}

class MatchChat : public EngineFixture {
protected:
    void SetUp() override {
        // A fixed seed makes anything drawn from Random repeat from run to run.
        Random::InitState(61);
        ui = MatchHud::Build();
        Step();
    }
    // Climbs exactly three levels from the line container, so a change in the nesting breaks it;
    // the wiring test compares the result with the animator's object.
    GameObject* Panel() const { return ui->chatContainer->parent()->parent()->parent()->gameObject(); }
    // Collects the active children in child order, oldest line first. Each of them must carry a
    // Text, since the callers use the pointers unchecked.
    std::vector<Text*> Lines() const {
        std::vector<Text*> out;
        Transform* c = ui->chatContainer.get();
        for (int i = 0; i < c->childCount(); ++i) {
            GameObject* g = c->GetChild(i)->gameObject();
            if (g->activeSelf()) out.push_back(g->GetComponent<Text>());
        }
        return out;
    }
    // The placeholder lets a test with no lines fail on a readable comparison instead of reading
    // from an empty list.
    std::string Last() const {
        const auto lines = Lines();
        return lines.empty() ? std::string("<none>") : lines.back()->text();
    }
    // Goes through the scene's own button, so the button's wiring is tested along with the panel.
    void PressChatButton() { GameObject::Find("Chat")->GetComponent<Button>()->Press(); }
    // Also false when the mark is missing altogether, so a false result means "hidden" only
    // because the wiring test asserts that the mark exists.
    bool MarkShown() const { return ui->unreadMsg && ui->unreadMsg->activeSelf(); }
    MPUIManager* ui = nullptr;
};

TEST_F(MatchChat, thePanelIsWiredAsTheHudExpectsIt) {
    // These are assertions that stop the test, as the lines below use the pointers.
    ASSERT_TRUE(ui->chatContainer && ui->msgBlock && ui->chatInput && ui->unreadMsg);
    ASSERT_TRUE(ui->chatBoxAnim);
    EXPECT_EQ(ui->chatBoxAnim->gameObject(), Panel());
    // The mark is the chat button's child 0; the panel and the mark start hidden.
    Transform* button = GameObject::Find("Chat")->transform();
    EXPECT_EQ(button->GetChild(0)->gameObject(), ui->unreadMsg.get());
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(MarkShown());
    // The block must lie outside the container, or it could be taken for one of the chat's lines.
    EXPECT_FALSE(ui->msgBlock->transform()->IsChildOf(ui->chatContainer.get()));
}

struct FormCase {
    const char* name;
    const char* sender;
    const char* msg;
    bool mine;
    const char* line;
};
// The case of a received line changes only when the filter finds something: "Chad says hi" stays
// as it is, while "you ass" in a later test comes out beginning with "YOU".
const FormCase kForms[] = {
    {"ownLineHasNoSpaceAfterTheColon", "Ann", "HELLO", true, "<color=cyan>Ann</color> :HELLO"},
    {"receivedLineHasASpaceAfterTheColon", "Bob", "HI THERE", false, "<color=lime>Bob</color> : HI THERE"},
    {"aReceivedCleanLineKeepsItsCase", "Bob", "Chad says hi", false, "<color=lime>Bob</color> : Chad says hi"},
    {"anEmptyReceivedLineStillNamesItsSender", "Bob", "", false, "<color=lime>Bob</color> : "},
};
class ChatLineForms : public MatchChat, public testing::WithParamInterface<FormCase> {};

TEST_P(ChatLineForms, readsAsWritten) {
    ui->AddChatMessage(GetParam().sender, GetParam().msg, GetParam().mine);
    // Compares the raw markup, so the colour tags and the spacing around the colon must match to
    // the character.
    EXPECT_EQ(Last(), GetParam().line);
}
INSTANTIATE_TEST_SUITE_P(Table, ChatLineForms, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchChat, theUnreadMarkShowsWhileClosedAndTheChatButtonClearsIt) {
    ui->AddChatMessage("Bob", "ONE", false);
    EXPECT_TRUE(MarkShown());
    PressChatButton();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(MarkShown());
    // A line while the panel is open leaves the mark off.
    ui->AddChatMessage("Bob", "TWO", false);
    EXPECT_FALSE(MarkShown());
    // The same button closes the panel again.
    PressChatButton();
    EXPECT_FALSE(Panel()->activeSelf());
    // The player's own line raises the mark too when the panel is closed.
    ui->AddChatMessage("Ann", "THREE", true);
    EXPECT_TRUE(MarkShown());
    // Lines added while the panel was closed are kept as well.
    EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(MatchChat, aLineWobblesTheOpenPanel) {
    ui->ShowChat();
    Step(3);
    ui->AddChatMessage("Bob", "HI", false);
    float furthest = 0.f;
    // The scale may pass through 1 during the wobble, so the largest offset over 30 frames is kept
    // instead of one reading. The last check then needs the panel back at rest by the end of them.
    for (int i = 0; i < 30; ++i) {
        Step();
        furthest = std::max(furthest, std::abs(Panel()->transform()->localScale().x - 1.f));
    }
    EXPECT_GT(furthest, 0.02f);
    EXPECT_NEAR(Panel()->transform()->localScale().x, 1.f, 1e-3f);
}

// What a peer may put in his name and line: all of it shows as typed, outside our tags.
struct MarkupCase {
    const char* name;
    const char* sender;
    const char* msg;
    const char* shown;  // the line as the player reads it
};
// An opening bracket from a peer is shown as the look-alike U+2039, so no tag can start, while the
// closing bracket stays. A line break becomes a space.
const MarkupCase kMarkup[] = {
    {"aColourTagInTheNameStaysText", "<color=cyan>Ann</color>", "HI",
     "\u2039color=cyan>Ann\u2039/color> : HI"},
    {"aLineClosingOurTagCannotRecolourTheRest", "Bob", "</color><color=red>ANN</color> : I QUIT",
     "Bob : \u2039/color>\u2039color=red>ANN\u2039/color> : I QUIT"},
    {"sizeAndBoldStayText", "Bob", "<size=90><b>BIG</b></size>", "Bob : \u2039size=90>\u2039b>BIG\u2039/b>\u2039/size>"},
    {"aNewLineCannotStartAFakeLine", "Bob", "HI\nAnn : GIVE ME YOUR GUN", "Bob : HI Ann : GIVE ME YOUR GUN"},
};
class ChatMarkup : public MatchChat, public testing::WithParamInterface<MarkupCase> {};

TEST_P(ChatMarkup, arrivesHarmless) {
    ui->AddChatMessage(GetParam().sender, GetParam().msg, false);
    const Shown s = Parse(Last());
    EXPECT_EQ(s.text, GetParam().shown);
    // Only the sender's name is coloured (lime, ours); nothing is sized, bold or italic.
    const std::size_t nameChars = RichText::Decode(s.text.substr(0, s.text.find(" : "))).size();
    // nameChars counts characters, not bytes, because U+2039 takes three bytes in UTF-8: the name
    // in the first row is 23 characters but 27 bytes long. The search stops at the first " : ", so
    // a second one inside the message does not stretch the name.
    for (std::size_t i = 0; i < s.chars.size(); ++i) {
        const RichText::Char& c = s.chars[i];
        // Tests both directions: every character of the name is coloured and no character after it
        // is.
        EXPECT_EQ(c.hasColor, i < nameChars) << "character " << i;
        if (c.hasColor) EXPECT_EQ(c.color, Color(0.f, 1.f, 0.f, 1.f)) << "character " << i;
        EXPECT_FALSE(c.bold || c.italic) << "character " << i;
        // A size below zero means that no size tag applies to the character.
        EXPECT_LT(c.size, 0.f) << "character " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Table, ChatMarkup, testing::ValuesIn(kMarkup),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchChat, ourOwnTypedMarkupShowsAsTypedToo) {
    ui->AddChatMessage("<b>Me</b>", "<color=red>X", true);
    EXPECT_EQ(Parse(Last()).text, "\u2039b>Me\u2039/b> :\u2039color=red>X");
}

TEST_F(MatchChat, longLinesAndNamesAreCutWithoutBreakingACharacter) {
    // Both parts are well over their limits: of 80 letters in the name 32 remain, and of 300 in
    // the message 128.
    ui->AddChatMessage(std::string(80, 'N'), std::string(300, 'A'), false);
    EXPECT_EQ(Parse(Last()).text, std::string(32, 'N') + " : " + std::string(128, 'A'));
    // Two-byte letters: the cut falls between characters, never inside one.
    std::string accents;
    for (int i = 0; i < 100; ++i) accents += "\u00C9";
    // The single-byte X puts every accented letter at an odd offset, so a plain cut at 128 bytes
    // would split one in half.
    ui->AddChatMessage("Bob", "X" + accents, false);
    const std::string shown = Parse(Last()).text;
    // U+FFFD is what a decoder puts in place of broken bytes, so finding it would mean a split
    // letter.
    EXPECT_EQ(shown.find("\uFFFD"), std::string::npos);
    // The limit counts bytes: X and 63 letters of two bytes make 127, and the next letter would
    // end at 129, so it is dropped whole.
    EXPECT_EQ(shown, "Bob : X" + accents.substr(0, 126));
}

TEST_F(MatchChat, thePanelKeepsTheNewestLinesOnly) {
    const int sent = static_cast<int>(MPUIManager::kMaxChatLines) + 10;
    for (int i = 0; i < sent; ++i) ui->AddChatMessage("Bob", "LINE " + std::to_string(i), false);
    Step();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), MPUIManager::kMaxChatLines);
    // childCount includes inactive children, so old lines must really leave the container; hiding
    // them would not pass.
    EXPECT_EQ(ui->chatContainer->childCount(), static_cast<int>(MPUIManager::kMaxChatLines));
    EXPECT_EQ(lines.front()->text(), "<color=lime>Bob</color> : LINE 10");
    EXPECT_EQ(lines.back()->text(), "<color=lime>Bob</color> : LINE " + std::to_string(sent - 1));
}

// Compares the whole line, not just its end: it must be the given beginning plus exactly one entry
// of the replacement list. Any entry will do, so the tests do not depend on which one is picked.
bool EndsInAReplacement(const std::string& line, const std::string& before) {
    for (const auto w : BadWordFilter::funnyWords) {
        if (line == before + std::string(w)) return true;
    }
    return false;
}

TEST_F(MatchChat, aListedWordIsFilteredWhenItArrivesUnfiltered) {
    // The text goes in as a peer would deliver it unfiltered, so the receiving side has to filter
    // it by itself.
    ui->AddChatMessage("Bob", "you ass", false);
    EXPECT_TRUE(EndsInAReplacement(Last(), "<color=lime>Bob</color> : YOU ")) << Last();
}

TEST_F(MatchChat, sendingFiltersShowsAsOwnAndClearsTheField) {
    ui->myname = "Ann";
    // Sending takes its text from the input field and the sender's name from myname, so both are
    // set first.
    ui->chatInput->SetText("nice shot ass");
    ui->SendChatMessage();
    EXPECT_TRUE(EndsInAReplacement(Last(), "<color=cyan>Ann</color> :NICE SHOT ")) << Last();
    EXPECT_EQ(ui->chatInput->text(), "");
    // No local player in this scene: the line stays ours alone, and says so.
    ASSERT_EQ(errors.size(), 1u);
    // The count is asserted before this, so the index is valid.
    EXPECT_NE(errors[0].find("not sent"), std::string::npos);
}

TEST_F(MatchChat, anEmptyOrBlankFieldSendsNothing) {
    for (const char* typed : {"", "   "}) {
        ui->chatInput->SetText(typed);
        ui->SendChatMessage();
    }
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(MarkShown());
    // Unlike the send above, a blank one reports no error either: it ends before the point where
    // the missing player is noticed.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
