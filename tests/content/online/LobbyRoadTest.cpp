// The lobby from end to end with the game's own scenes: two players set their names, pick
// Jack's Street and a loadout with a rented SMG, play into the same match, see each other's
// new names and their own weapons there, and come back to a lobby that owes its advert.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/online/GameClientsRoad.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/TreeOptimizer.h"
#include "online/match/DevTools.h"
#include "online/match/LumoManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/ads/AdProvider.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {

constexpr int kJackStreet = 1;
constexpr int kSmg = 7;  // rented: a primary
constexpr const char* kMenuAdvert = "ads: showing interstitial \"mp_menu\"";

std::string RoomName() {
    const NetRoom* r = NetworkClient::Get().CurrentRoom();
    return r ? r->Name() : std::string();
}

// This client's copy of the player named `nickname`, or null.
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}

class LobbyRoad : public GameClientsRoad {
protected:
    LobbyRoad() : GameClientsRoad("lobbyroad") {}

    // Presses `button` once its panel has come up.
    static bool PressWhenShown(GameThread& g, const std::string& button) {
        if (!g.WaitFor([&] { return GameObject::Find(button) != nullptr; })) {
            ADD_FAILURE() << g.name() << ": " << button << " never came up";
            return false;
        }
        Press(g, button);
        return true;
    }

    // Through the loadout door: the primary slot, the SMG's tile, its rental video watched to
    // the end, and back to the main panel.
    static bool RentSmg(GameThread& g) {
        for (const char* b : {"Loadout", "Primary Slot", "Weapon 7", "Gun Select"}) {
            if (!PressWhenShown(g, b)) return false;
        }
        // The viewer closes the video once its countdown has run out.
        const bool watched = g.WaitFor([] {
            AdProvider& ads = AdProvider::Instance();
            if (!ads.isShowing() || ads.showingAd()->placement != "RV_MPGun" || ads.showingRemaining() > 0.f) {
                return false;
            }
            ads.CloseShowing();
            return true;
        });
        if (!watched || !g.WaitFor([] { return PlayerPrefs::GetInt(MyPlayerPrefs::primaryGun, 1) == kSmg; })) {
            return false;
        }
        return PressWhenShown(g, "Loadout Back") && g.WaitFor([] { return GameObject::Find("Play") != nullptr; });
    }
};

TEST_F(LobbyRoad, twoPlayersNameThemselvesPickJacksStreetAndARentedSmgAndMeetInOneMatch) {
    auto a = Boot("A");
    auto b = Boot("B");
    for (GameThread* g : {a.get(), b.get()}) {
        // Short adverts. The first start asks for the advert consent; they start with the answer.
        g->Run([] {
            AdSettings s = AdProvider::Instance().settings();
            s.rewardedSeconds = 2.f;
            s.interstitialSeconds = 1.f;
            AdProvider::Instance().Configure(s);
            return 0;
        });
        Press(*g, "Give Consent");
        ASSERT_TRUE(g->WaitForLog("ads: started")) << g->name();
        ASSERT_TRUE(GoOnline(*g));
        g->Run([] {
            EXPECT_EQ(ActiveScene(), LobbyScene::kBuildIndex);
            EXPECT_EQ(LumoManager::Instance()->GetRegion(), "eu");
            return 0;
        });
    }
    EXPECT_EQ(a->CountLogged(kMenuAdvert), 0);  // from the main menu nothing is owed

    TypeName(*a, "Alpha");
    TypeName(*b, "Bravo");
    for (GameThread* g : {a.get(), b.get()}) Press(*g, "Jack's Street");
    ASSERT_TRUE(RentSmg(*a));
    a->Run([] {
        const ProgressManager* pm = ProgressManager::Instance();
        EXPECT_EQ(pm->primaryWeapon, kSmg);
        EXPECT_EQ(pm->secondaryWeapon, 6);
        EXPECT_EQ(pm->grenadeWeapon, 2);
        const TreeOptimizer* to = LumoManager::Instance()->mpMenu->to.get();
        EXPECT_TRUE(to && to->treeStates.at(kSmg));
        EXPECT_TRUE(to && to->texts.at(kSmg)) << "no countdown on the rented tile";
        return 0;
    });

    Press(*a, "Play");
    ASSERT_TRUE(EnterMatch(*a));
    Press(*b, "Play");
    ASSERT_TRUE(EnterMatch(*b));
    const std::string room = a->Run([] { return RoomName(); });
    EXPECT_EQ(b->Run([] { return RoomName(); }), room);
    EXPECT_EQ(a->Run([] { return LumoManager::Instance()->selectedMapId; }), kJackStreet);

    // The name tags carry the new names.
    EXPECT_TRUE(a->WaitFor([] {
        const MPPlayerController* bravo = CopyOf("BRAVO");
        return bravo && bravo->NameTagText && bravo->NameTagText->text() == "BRAVO";
    }));
    EXPECT_TRUE(b->WaitFor([] {
        const MPPlayerController* alpha = CopyOf("ALPHA");
        return alpha && alpha->NameTagText && alpha->NameTagText->text() == "ALPHA";
    }));
    // A's weapon bar: the rented SMG, the default pistol and grenade.
    EXPECT_TRUE(a->WaitFor([] {
        const MPUIManager* hud = MPUIManager::Instance();
        if (!hud || !hud->pGun || !hud->sGun || !hud->gGun) return false;
        return hud->pGun->sprite() && hud->pGun->sprite() == hud->gunLogos.at(kSmg) &&
               hud->sGun->sprite() == hud->gunLogos.at(6) && hud->gGun->sprite() == hud->gunLogos.at(2);
    }));

    for (GameThread* g : {a.get(), b.get()}) {
        ASSERT_TRUE(BackInLobby(*g)) << g->name();
        EXPECT_TRUE(g->WaitForLog(kMenuAdvert)) << g->name();
        g->Frames(30);
        EXPECT_EQ(g->CountLogged(kMenuAdvert), 1) << g->name();
        EXPECT_FALSE(g->Run([] { return DevTools::Instance() != nullptr; }));
    }
}

}  // namespace
