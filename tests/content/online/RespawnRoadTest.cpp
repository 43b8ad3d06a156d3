// Respawning between clients of one room on the test bed: Ann dies crouched, watches Bob,
// presses the respawn button when it unlocks, and Bob's copy of her stands her up, shows her
// body 0.3 s later outlined in cyan and immune to his hits for 4 s (her own copy never is);
// every name tag faces the local view, or the death camera while it runs; switching team
// twice gives every other player his side back; a public room never offers the switch.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"

using namespace match_bed;

namespace {

constexpr int kParkour = 2;

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }
MPPlayerController* Mine() { return Own<MPPlayerController>(); }
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
bool BodyShown(const MPPlayerController& p) { return p.avatar && p.avatar->gameObject()->activeSelf(); }
bool Outlined(const MPPlayerController& p) {
    SkinnedMeshRenderer* mesh = p.avatar->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!mesh || mesh->materials().empty()) return false;
    for (const Material* m : mesh->materials()) {
        if (m->shader()->name != "Custom/MyOutline") return false;
    }
    return true;
}
float CapsuleHeight(const MPPlayerController& p) {
    return p.avatar->gameObject()->GetComponent<CapsuleCollider>()->height();
}
// How closely a tag's turn matches the viewer's (1: parallel to its screen).
float Facing(const MPPlayerController& p, const Transform& view) {
    return std::abs(Quaternion::Dot(p.nameTagBG->transform()->rotation(), view.rotation()));
}

// This client dies as the damage does it: killed by `killer`'s copy here, watching him.
void DieTo(const std::string& killer) {
    MPPlayerController* me = Mine();
    me->IsAlive = false;
    me->health = 0.f;
    me->SetUpSpectating(CopyOf(killer), killer);
    Hud().ShowRespawnMenu();
    me->look->gameObject()->SetActive(false);
}

class RespawnRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    GameThread* Player(const std::string& name, int mode = LumoManager::kFreeForAll) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, kParkour, mode);
        return g;
    }
    // Everyone in the room (the first makes it) and holding a copy of everyone.
    void Room(std::initializer_list<GameThread*> all, std::initializer_list<const char*> names) {
        bool first = true;
        for (GameThread* g : all) {
            ASSERT_TRUE(first ? MatchBed::Create(*g) : MatchBed::Join(*g)) << g->name();
            first = false;
        }
        for (GameThread* g : all) {
            ASSERT_TRUE(g->WaitFor([names] {
                for (const char* n : names) {
                    if (!CopyOf(n)) return false;
                }
                return true;
            })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(0.5));
    }
    // Frames from now until `pred` holds on `g` (-1: not within `limit` seconds).
    int FramesUntil(GameThread& g, const std::function<bool()>& pred, float limit) {
        const int frames = static_cast<int>(std::lround(limit / bed.frameSeconds()));
        for (int i = 0; i <= frames; ++i) {
            if (g.Run(pred)) return i;
            EXPECT_TRUE(bed.Frame());
        }
        return -1;
    }

    MatchBed bed;
};

TEST_F(RespawnRoad, bobSeesAnnBackOutlinedAndImmuneForFourSecondsAndStandingUp) {
    GameThread* a = Player("Ann");
    GameThread* b = Player("Bob");
    ASSERT_TRUE(a && b);
    Room({a, b}, {"Ann", "Bob"});
    a->Run([] {
        Mine()->Crouch();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_NEAR(b->Run([] { return CapsuleHeight(*CopyOf("Ann")); }), 1.4f, 1e-4f);

    // Ann dies to Bob; on Bob's client the kill feed takes her body away.
    a->Run([] {
        DieTo("Bob");
        return 0;
    });
    b->Run([] {
        CopyOf("Ann")->avatar->gameObject()->SetActive(false);
        return 0;
    });
    EXPECT_EQ(a->Run([] { return Hud().respawnText->text(); }), "Respawn in 3");
    EXPECT_EQ(a->Run([] { return Director().deathCamTarget.get() == CopyOf("Bob")->transform(); }), true);
    // The button stays locked until "Respawn Now".
    const int unlocked = FramesUntil(*a, [] { return Hud().RespawnButton()->IsInteractable(); }, 4.f);
    EXPECT_NEAR(unlocked * bed.frameSeconds(), 3.f, 3.f * bed.frameSeconds());
    EXPECT_EQ(a->Run([] { return Hud().respawnText->text(); }), "Respawn Now");

    a->Run([] {
        Hud().RespawnButton()->Press();
        return 0;
    });
    EXPECT_TRUE(a->Run([] { return Mine()->IsAlive && !Hud().respawnMenu->activeSelf(); }));
    EXPECT_FLOAT_EQ(a->Run([] { return Mine()->controller->GetSpeed(); }), 7.5f);
    const float tick = bed.frameSeconds();
    // Bob's copy: back 0.3 s after the call arrives (a frame on the way), outlined and immune.
    const int shown = FramesUntil(*b, [] { return BodyShown(*CopyOf("Ann")); }, 1.f);
    EXPECT_NEAR(shown * tick, 0.3f + tick, 1.5f * tick);
    EXPECT_TRUE(b->Run([] {
        MPPlayerController* ann = CopyOf("Ann");
        return ann->IsInvincible && Outlined(*ann) && ann->health == 100.f;
    }));
    // Her respawn stood her up on his client too.
    EXPECT_NEAR(b->Run([] { return CapsuleHeight(*CopyOf("Ann")); }), 1.88f, 1e-4f);
    EXPECT_FALSE(b->Run([] { return CopyOf("Ann")->avatarAnim->GetBool("Crouch"); }));

    // His hits on her are dropped on his own client while she is protected.
    auto bobShootsAnn = [&] {
        const int before = a->CountLogged("damage 10 to Ann");
        b->Run([] {
            Director().gameStarted = true;  // hits land only once the round runs
            Mine()->SendDamageToEnemy(CopyOf("Ann")->networkView(), 10, {}, 1, false);
            return 0;
        });
        EXPECT_TRUE(bed.Seconds(0.1));
        return a->CountLogged("damage 10 to Ann") - before;
    };
    EXPECT_EQ(bobShootsAnn(), 0);
    const int ends = FramesUntil(*b, [] { return !CopyOf("Ann")->IsInvincible; }, 5.f);
    EXPECT_NEAR((shown + 5 + ends) * tick, 0.3f + 4.f, 8.f * tick);
    EXPECT_FALSE(b->Run([] { return Outlined(*CopyOf("Ann")); }));
    EXPECT_TRUE(b->Run([] { return BodyShown(*CopyOf("Ann")); }));
    EXPECT_EQ(bobShootsAnn(), 1);
    // Her own copy was never marked, so her own hits on Bob are never held back by her.
    EXPECT_FALSE(a->Run([] { return Mine()->IsInvincible; }));
}

TEST_F(RespawnRoad, everyNameTagFacesTheLocalViewOrTheDeathCameraWhileItRuns) {
    GameThread* a = Player("Ann");
    GameThread* b = Player("Bob");
    GameThread* c = Player("Cid");
    ASSERT_TRUE(a && b && c);
    Room({a, b, c}, {"Ann", "Bob", "Cid"});
    const std::map<GameThread*, std::pair<const char*, const char*>> others = {
        {a, {"Bob", "Cid"}}, {b, {"Ann", "Cid"}}, {c, {"Ann", "Bob"}}};
    float yaw = 20.f;
    for (auto& [g, pair] : others) {
        g->Run([yaw] {
            Mine()->look->SetPitchYaw(-8.f, yaw);
            return 0;
        });
        yaw += 95.f;
    }
    ASSERT_TRUE(bed.Seconds(0.2));
    for (auto& [g, pair] : others) {
        const auto [first, second] = pair;
        EXPECT_TRUE(g->Run([first, second] {
            const Transform& view = *Mine()->look->transform();
            return Facing(*CopyOf(first), view) > 0.9999f && Facing(*CopyOf(second), view) > 0.9999f;
        })) << g->name();
    }
    // Cid dies to Ann: while his death camera swings round her, both tags face it.
    c->Run([] {
        DieTo("Ann");
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1));
    EXPECT_TRUE(c->Run([] {
        const Transform& cam = *Director().deathCam;
        return cam.gameObject()->activeSelf() && Facing(*CopyOf("Ann"), cam) > 0.9999f &&
               Facing(*CopyOf("Bob"), cam) > 0.9999f && Facing(*CopyOf("Ann"), *Mine()->look->transform()) < 0.999f;
    }));
    EXPECT_TRUE(c->Run([] {
        const Text* line = Hud().respawnMenu->transform()->GetChild(1)->gameObject()->GetComponent<Text>();
        return line->text() == "Spectating: Ann";
    }));
    ASSERT_TRUE(bed.Seconds(3.1));
    c->Run([] {
        Hud().RespawnNow();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.1));
    EXPECT_TRUE(c->Run([] {
        const Transform& view = *Mine()->look->transform();
        return Facing(*CopyOf("Ann"), view) > 0.9999f && Facing(*CopyOf("Bob"), view) > 0.9999f;
    }));
}

TEST_F(RespawnRoad, switchingTeamTwiceGivesEveryOtherPlayerHisSideBack) {
    GameThread* a = Player("Ann", LumoManager::kTeamDeathMatch);
    GameThread* b = Player("Bob", LumoManager::kTeamDeathMatch);
    GameThread* c = Player("Cid", LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(a && b && c);
    Room({a, b, c}, {"Ann", "Bob", "Cid"});
    const std::int32_t cid = MatchBed::ActorOf(*c);
    // As Ann's client sees it: she and Bob in team 1, Cid in team 2 (Cid's row coloured; Bob
    // has no entry yet, as a newcomer since a switch).
    a->Run([=] {
        Director().localTeam_Id = 1;
        Mine()->myteamId = 1;
        CopyOf("Bob")->myteamId = 1;
        CopyOf("Cid")->myteamId = 2;
        Hud().playerColors = {{cid, false}};
        Hud().SetBlockColor(cid, false);
        return 0;
    });
    using Colours = std::map<int, bool>;
    auto colours = [&] { return a->Run([] { return Hud().playerColors; }); };
    a->Run([] {
        Hud().Switchteam();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_EQ(colours(), (Colours{{cid, true}}));
    EXPECT_EQ(a->Run([] { return Director().localTeam_Id; }), 2);
    // Cid is a team-mate now: blue, on the map for good; Bob an enemy: red, off the map.
    EXPECT_TRUE(a->Run([] {
        const MPPlayerController* c = CopyOf("Cid");
        const MPPlayerController* b = CopyOf("Bob");
        return c->NameTagText->color() == Hud().blue && c->lumoEnemyMarker->gameObject()->activeSelf() &&
               !c->InvisibleOnMap && b->NameTagText->color() == Hud().red && !b->lumoEnemyMarker->gameObject()->activeSelf();
    }));
    // The others learn Ann's new team.
    for (GameThread* g : {b, c}) EXPECT_EQ(g->Run([] { return CopyOf("Ann")->myteamId; }), 2) << g->name();

    // A player whose object has not arrived yet (or has gone) is passed over.
    a->Run([] {
        CopyOf("Bob")->networkView()->Owner()->TagObject.reset();
        Hud().Switchteam();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_EQ(colours(), (Colours{{cid, false}}));
    EXPECT_EQ(a->Run([] { return Director().localTeam_Id; }), 1);
    EXPECT_EQ(a->Run([] { return CopyOf("Cid")->NameTagText->color() == Hud().red; }), true);
}

TEST_F(RespawnRoad, aPublicRoomNeverShowsTheTeamSwitchThroughTheStartAndARespawn) {
    GameThread* a = Player("Ann", LumoManager::kTeamDeathMatch);
    GameThread* b = Player("Bob", LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(a && b);
    Room({a, b}, {"Ann", "Bob"});
    auto shown = [] { return Hud().switchBtn->activeSelf(); };
    a->Run([] {
        Own<LumoPlayerManager>()->StartMatchEverywhere();
        return 0;
    });
    bool ever = false;
    // Through the countdown and into the round, every frame.
    const int frames = static_cast<int>(10.f / bed.frameSeconds());
    for (int i = 0; i < frames && !a->Run([] { return Director().gameStarted; }); ++i) {
        ASSERT_TRUE(bed.Frame());
        ever = ever || a->Run(shown) || b->Run(shown);
    }
    EXPECT_TRUE(a->Run([] { return Director().gameStarted; }));
    a->Run([] {
        DieTo("Bob");
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(3.1));
    a->Run([] {
        Hud().RespawnNow();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    ever = ever || a->Run(shown) || b->Run(shown);
    EXPECT_FALSE(ever);
}

}  // namespace
