// The nickname from the lobby's field to the other players: two game clients with the game's
// own scenes against a room server in this process. One types a name with a listed word in
// it; the other, in the same room, reads what the room calls that player.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/online/LobbyScene.h"
#include "content/online/MatchScene.h"
#include "director/Loader.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetLimits.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "services/BadWordFilter.h"
#include "support/OnlineTestSupport.h"
#include "content/online/GameClientsRoad.h"

namespace {

class NicknameFilterTest : public GameClientsRoad {
protected:
    NicknameFilterTest() : GameClientsRoad("nickname") {}
};

TEST_F(NicknameFilterTest, aListedWordInTheNameReachesTheRoomReplacedAndUpperCased) {
    auto a = Boot("A");
    auto b = Boot("B");
    ASSERT_TRUE(GoOnline(*a));
    ASSERT_TRUE(GoOnline(*b));

    TypeName(*a, "Big Assassin");
    const std::string name = a->Run([] { return NetworkClient::Get().NickName(); });
    // Both occurrences of the word get the one replacement drawn for it.
    bool shaped = false;
    for (const auto w : BadWordFilter::funnyWords) {
        shaped = shaped || name == "BIG " + std::string(w) + std::string(w) + "IN";
    }
    EXPECT_TRUE(shaped) << name;
    a->Run([&] {
        EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::myName, ""), name);
        EXPECT_EQ(GameObject::Find("Name")->GetComponent<InputField>()->text(), "Big Assassin");
        return 0;
    });

    TypeName(*b, "   ");
    Press(*a, "Noob Town");
    Press(*a, "Play");
    ASSERT_TRUE(EnterMatch(*a));
    Press(*b, "Noob Town");
    Press(*b, "Play");
    ASSERT_TRUE(EnterMatch(*b));

    const std::string seenByB = b->Run([] {
        const auto others = NetworkClient::Get().PlayerListOthers();
        return others.size() == 1 ? others[0]->NickName() : std::string("<none>");
    });
    EXPECT_EQ(seenByB, name);
    EXPECT_TRUE(a->WaitFor([] {
        const auto others = NetworkClient::Get().PlayerListOthers();
        return others.size() == 1 && others[0]->NickName() == "Lazy Vrel";
    }));
}

struct TypedName {
    const char* name;
    std::string typed;
    std::string room;  // what the room calls the player; empty: the stored name, uncut
};

std::string Times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The field takes 16 characters; the room's limit counts bytes, and the filter can make a
// name longer than it was typed.
const TypedName kTyped[] = {
    {"sixteenCharactersOfThreeBytesAreCutBetweenCharacters", Times(16, "語"), Times(10, "語")},
    {"aNameGrownByTheFilterIsKeptWhole", "assassassassassa", ""},
    {"aGrownNameInAnotherScriptIsCutBetweenCharacters", "ass" + Times(13, "語"), ""},
    {"ideographicSpacesAreBlank", "\u3000\u3000\u3000", "Lazy Vrel"},
    {"noBreakSpacesAreBlank", "\u00A0 \u00A0", "Lazy Vrel"},
};

TEST_F(NicknameFilterTest, whatTheRoomCallsANameTypedInTheLobbyIsAlwaysWholeText) {
    auto a = Boot("A");
    ASSERT_TRUE(GoOnline(*a));
    for (const TypedName& row : kTyped) {
        SCOPED_TRACE(row.name);
        TypeName(*a, row.typed);
        const std::string nick = a->Run([] { return NetworkClient::Get().NickName(); });
        const std::string stored = a->Run([] { return PlayerPrefs::GetString(MyPlayerPrefs::myName, ""); });
        const std::vector<char32_t> chars = RichText::Decode(nick);
        EXPECT_EQ(std::count(chars.begin(), chars.end(), U'\uFFFD'), 0) << nick;
        EXPECT_LE(nick.size(), NetLimits::kMaxNickname);
        EXPECT_EQ(stored.compare(0, nick.size(), nick), 0) << "not the stored name's start: " << nick;
        EXPECT_EQ(nick.find("ASS"), std::string::npos) << nick;
        if (!row.room.empty()) EXPECT_EQ(nick, row.room);
        else if (stored.size() <= NetLimits::kMaxNickname) EXPECT_EQ(nick, stored);
        else EXPECT_GE(nick.size() + 3, NetLimits::kMaxNickname) << "cut more than one character";
    }
}

}  // namespace
