// Damage and death between clients of one room on the test bed: Ann kills Bob and only Ann
// hears of it, while every client shows the ragdoll and the feed row and re-reads the
// scores; a second fatal hit in the same frame is nothing; a late joiner learns that first
// blood is taken; hits that must not land send nothing and show no number; the line between
// dead and alive; regeneration's pause and pace; a death by one's own blast and one whose
// attacker has left; a gun id off the list; the slap's clip.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/UI_DamageIndicator.h"
#include "online/interface/UI_EnemyDirection.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"

using namespace match_bed;

namespace {

constexpr int kParkour = 2;
constexpr int kRifle = 5;

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }
MPPlayerController* Mine() { return Own<MPPlayerController>(); }
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
std::int32_t ViewOf(const std::string& nickname) { return CopyOf(nickname)->networkView()->ViewID(); }
int PropOf(std::int32_t actor, const char* key) {
    const NetPlayer* p = NetworkClient::Get().FindPlayer(actor);
    return p ? GetInt(p->CustomProperties(), key, -1) : -1;
}
// The killer's and the victim's colours in the newest feed row.
using Inks = std::pair<Color, Color>;
Inks FeedInks() {
    const Transform* feed = Hud().killFeedContainer.get();
    for (int i = feed->childCount() - 1; i >= 0; --i) {
        Transform* row = feed->GetChild(i);
        if (!row->gameObject()->activeSelf()) continue;
        return {row->GetChild(0)->gameObject()->GetComponent<Text>()->color(),
                row->GetChild(2)->gameObject()->GetComponent<Text>()->color()};
    }
    return {};
}
bool RagdollShown(const std::string& nickname) {
    const MPPlayerController* c = CopyOf(nickname);
    return c && c->myRagdoll && c->myRagdoll->activeSelf();
}

class DamageRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // Clients named `names` in one free-for-all room, each holding a copy of everyone, the
    // round running (the flag as the clock sets it) and nobody's spawn protection left.
    void Room(std::initializer_list<const char*> names) {
        room = bed.Room(names, kParkour, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), names.size());
        for (GameThread* g : room) {
            ASSERT_TRUE(g->WaitFor([&] { return Copies<MPPlayerController>() == static_cast<int>(names.size()); }, 600));
        }
        for (GameThread* g : room) StartRound(*g);
        ASSERT_TRUE(bed.Seconds(0.2));
    }
    static void StartRound(GameThread& g) {
        g.Run([] {
            Director().gameStarted = true;
            for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) c->IsInvincible = false;
            return 0;
        });
    }
    // `from` hits `to` (nickname) on his copy there.
    static void Hit(GameThread& from, const std::string& to, int damage, int gun = kRifle, int times = 1) {
        from.Run([=] {
            for (int i = 0; i < times; ++i) Mine()->SendDamageToEnemy(CopyOf(to)->networkView(), damage, {1.f, 1.f, 1.f}, gun, false);
            return 0;
        });
    }
    GameThread& G(int i) { return *room[static_cast<std::size_t>(i)]; }

    MatchBed bed;
    std::vector<GameThread*> room;
};

// ---- a kill seen by everyone ----

TEST_F(DamageRoad, annKillsBobOnlyAnnIsToldAndEveryClientShowsTheDeath) {
    Room({"Ann", "Bob", "Cid"});
    GameThread &a = G(0), &b = G(1), &c = G(2);
    const std::int32_t ann = MatchBed::ActorOf(a), bob = MatchBed::ActorOf(b);
    // Two fatal hits in the same frame: the second finds him dead already.
    Hit(a, "Bob", 100, kRifle, 2);
    ASSERT_TRUE(bed.Seconds(0.3));

    EXPECT_EQ(a.CountLogged("kill confirmed for Ann"), 1);
    for (GameThread* g : {&b, &c}) EXPECT_FALSE(g->Logged("kill confirmed")) << g->name();
    EXPECT_TRUE(a.Run([] { return Mine()->l_ks == 1 && Mine()->killStreak == 1; }));
    // The HUD shows the one badge at once.
    EXPECT_TRUE(a.Run([] {
        return Hud().currbadgeId == MPPlayerController::kFirstBloodBadge && Hud().badgesToShow.empty();
    }));
    EXPECT_EQ(a.Run([] { return Hud().eliminatedTxt->text(); }), "Bob");

    EXPECT_TRUE(b.Run([ann] {
        MPPlayerController* me = Mine();
        return !me->IsAlive && me->l_ds == 1 && me->killStreak == 0 && me->myKillerId == ann &&
               !me->look->gameObject()->activeSelf();
    }));
    EXPECT_TRUE(b.Run([] { return Director().deathCamTarget.get() == CopyOf("Ann")->transform(); }));
    EXPECT_TRUE(b.Run([] {
        return Hud().killerText->text() == "Ann" &&
               Hud().killerGun->sprite() == Hud().gunLogos[kRifle];
    }));
    EXPECT_EQ(a.CountLogged("ammo for Bob at"), 1);  // the master drops the pick-up

    for (GameThread* g : {&a, &b, &c}) {
        SCOPED_TRACE(g->name());
        EXPECT_EQ(g->Run([=] { return PropOf(ann, "Kills"); }), 1);
        EXPECT_EQ(g->Run([=] { return PropOf(bob, "Deaths"); }), 1);
        EXPECT_EQ(g->Run([=] { return PropOf(bob, "KS"); }), 0);
        EXPECT_EQ(g->Run(FeedRows), (Rows{"Ann [gun 5] Bob"}));
        EXPECT_TRUE(g->Run([] { return RagdollShown("Bob"); }));
        EXPECT_FALSE(g->Run([] { return Director().noKillsYet; }));
    }
    // Someone joining now learns from the buffered call that first blood is taken.
    GameThread* d = bed.Connect("Dan");
    ASSERT_TRUE(d);
    MatchBed::Pick(*d, kParkour, LumoManager::kFreeForAll);
    ASSERT_TRUE(MatchBed::Join(*d));
    ASSERT_TRUE(d->WaitFor([] { return Copies<MPPlayerController>() == 4; }, 600));
    ASSERT_TRUE(bed.Seconds(0.2));
    EXPECT_TRUE(d->Logged("first blood claimed by Ann"));
    EXPECT_FALSE(d->Run([] { return Director().noKillsYet; }));
    // The ragdolls go 5 s after the death.
    ASSERT_TRUE(bed.Seconds(5.f));
    for (GameThread* g : {&a, &b, &c}) EXPECT_FALSE(g->Run([] { return RagdollShown("Bob"); })) << g->name();
}

// ---- hits that must not land ----

struct DroppedCase {
    const char* name;
    std::function<void()> onAnnsClient;  // what makes her hit on Bob one that must not land
};

const DroppedCase kDropped[] = {
    {"bobSpawnProtected", [] { CopyOf("Bob")->IsInvincible = true; }},
    {"beforeTheRound", [] { Director().gameStarted = false; }},
    {"aTeamMateInATeamMatch",
     [] {
         LumoManager::Instance()->selected_game_mode = LumoManager::kTeamDeathMatch;
         Director().localTeam_Id = 1;
         CopyOf("Bob")->myteamId = 1;
     }},
};

TEST_F(DamageRoad, hitsThatMustNotLandSendNothingAndShowNoNumberWhileAnOrdinaryOneDoes) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    auto landed = [&](const char* label) {
        const int before = b.CountLogged("damage 7 to Bob");
        const int shown = a.Run([] { return Hud().damageUI->i; });
        Hit(a, "Bob", 7);
        EXPECT_TRUE(bed.Seconds(0.1));
        const int sent = b.CountLogged("damage 7 to Bob") - before;
        const bool numbered = a.Run([] { return Hud().damageUI->i; }) != shown;
        EXPECT_EQ(sent > 0, numbered) << label << ": the number and the hit disagree";
        return sent;
    };
    for (const DroppedCase& c : kDropped) {
        a.Run([&] {
            c.onAnnsClient();
            return 0;
        });
        EXPECT_EQ(landed(c.name), 0) << c.name;
        a.Run([] {
            CopyOf("Bob")->IsInvincible = false;
            Director().gameStarted = true;
            LumoManager::Instance()->selected_game_mode = LumoManager::kFreeForAll;
            CopyOf("Bob")->myteamId = 0;
            return 0;
        });
        ASSERT_TRUE(bed.Seconds(1.2));  // the damage labels have played out
    }
    // An enemy in a team match is hit.
    a.Run([] {
        LumoManager::Instance()->selected_game_mode = LumoManager::kTeamDeathMatch;
        Director().localTeam_Id = 1;
        CopyOf("Bob")->myteamId = 2;
        return 0;
    });
    EXPECT_EQ(landed("anEnemy"), 1);
}

// ---- the line between dead and alive ----

TEST_F(DamageRoad, halfAPointLeftIsDeadAndAHundredthMoreLives) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    for (const auto [left, dies] : {std::pair{0.51f, false}, std::pair{0.5f, true}}) {
        b.Run([left] {
            Mine()->regenHealth = false;
            Mine()->CancelInvoke(&MPPlayerController::EnableHealthRegen);
            Mine()->health = 10.f + left;
            return 0;
        });
        Hit(a, "Bob", 10);
        ASSERT_TRUE(bed.Seconds(0.1));
        EXPECT_EQ(b.Run([] { return Mine()->IsAlive; }), !dies) << left;
        EXPECT_EQ(a.CountLogged("kill confirmed for Ann"), dies ? 1 : 0) << left;
    }
}

TEST_F(DamageRoad, regenerationStartsFiveSecondsAfterTheHitAndReachesAHundredInTwoPointFour) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    Hit(a, "Bob", 60);
    ASSERT_TRUE(b.WaitFor([] { return Mine()->health < 100.f; }, 30));
    EXPECT_FLOAT_EQ(b.Run([] { return Mine()->health; }), 40.f);
    const float tick = bed.frameSeconds();
    int frames = 0;
    while (b.Run([] { return Mine()->health <= 40.f; }) && frames < 600) {
        ASSERT_TRUE(bed.Frame());
        ++frames;
    }
    EXPECT_NEAR(frames * tick, MPPlayerController::kRegenDelay, 2.f * tick);
    int filling = 0;
    while (b.Run([] { return Mine()->health < 100.f; }) && filling < 600) {
        ASSERT_TRUE(bed.Frame());
        ++filling;
    }
    EXPECT_NEAR(filling * tick, 2.4f, 2.f * tick);
    EXPECT_LT(b.Run([] { return Mine()->health; }), 100.f + 25.f * tick + 1e-3f);  // one step past, no more
}

// A second hit puts regeneration off again for the whole pause from itself, and shows the
// victim where it came from; once the match is over hits are nothing.
TEST_F(DamageRoad, aLaterHitPutsRegenerationOffAgainAndAfterTheMatchHitsAreNothing) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    Hit(a, "Bob", 30);
    ASSERT_TRUE(b.WaitFor([] { return Mine()->health < 100.f; }, 30));
    ASSERT_TRUE(bed.Seconds(3.0));
    Hit(a, "Bob", 30);
    ASSERT_TRUE(b.WaitFor([] { return Mine()->health < 70.f; }, 30));
    EXPECT_FLOAT_EQ(b.Run([] { return Mine()->health; }), 40.f);
    // Bob's HUD points an arrow at his attacker.
    EXPECT_TRUE(b.Run([] {
        const Vector3 ann = CopyOf("Ann")->transform()->position();
        for (const Ref<UI_EnemyDirection>& m : Hud().enemyDirMarkers) {
            if (m && m->gameObject()->activeSelf() && Vector3::Distance(m->target, ann) < 1e-3f) return true;
        }
        return false;
    }));
    const float tick = bed.frameSeconds();
    int frames = 0;
    while (b.Run([] { return Mine()->health <= 40.f; }) && frames < 600) {
        ASSERT_TRUE(bed.Frame());
        ++frames;
    }
    EXPECT_NEAR(frames * tick, MPPlayerController::kRegenDelay, 2.f * tick) << "counted from the latest hit";

    b.Run([] {
        Director().gameEnded = true;
        return 0;
    });
    const float before = b.Run([] { return Mine()->health; });
    Hit(a, "Bob", 100);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_TRUE(b.Run([] { return Mine()->IsAlive; }));
    EXPECT_GE(b.Run([] { return Mine()->health; }), before);
    EXPECT_FALSE(a.Logged("kill confirmed"));
    EXPECT_TRUE(b.Run(FeedRows).empty());
}

// ---- a kill in a team match ----

// Ann and Cid of team 1 against Bob of team 2: Ann's kill scores for team 1 on every client,
// and her row is a team-mate's on the clients of her team alone.
TEST_F(DamageRoad, aTeamKillRowIsATeamMatesOnTheKillersTeamAndScoresForItEverywhere) {
    Room({"Ann", "Bob", "Cid"});
    GameThread &a = G(0), &b = G(1), &c = G(2);
    for (GameThread* g : {&a, &b, &c}) {
        g->Run([] {
            LumoManager::Instance()->selected_game_mode = LumoManager::kTeamDeathMatch;
            CopyOf("Ann")->myteamId = 1;
            CopyOf("Cid")->myteamId = 1;
            CopyOf("Bob")->myteamId = 2;
            Director().localTeam_Id = Mine()->myteamId;
            return 0;
        });
    }
    Hit(a, "Bob", 100);
    ASSERT_TRUE(bed.Seconds(0.3));
    for (GameThread* g : {&a, &b, &c}) EXPECT_EQ(g->Run(FeedRows), (Rows{"Ann [gun 5] Bob"})) << g->name();
    for (GameThread* g : {&a, &c}) EXPECT_EQ(g->CountLogged("Ann is TM True"), 1) << g->name();
    EXPECT_EQ(b.CountLogged("Ann is TM False"), 1);
    // Each client colours the row from its own side: itself green, mates blue, enemies red.
    EXPECT_TRUE(a.Run([] { return FeedInks() == Inks{Color::green, Hud().red}; })) << "Ann's own kill";
    EXPECT_TRUE(c.Run([] { return FeedInks() == Inks{Hud().blue, Hud().red}; })) << "a mate's kill on Cid's";
    EXPECT_TRUE(b.Run([] { return FeedInks() == Inks{Hud().red, Color::green}; })) << "Bob's own death";
    for (GameThread* g : {&a, &b, &c}) {
        EXPECT_TRUE(g->Run([] { return Director().score_team_1 == 1 && Director().score_team_2 == 0; })) << g->name();
    }
}

// ---- deaths nobody is credited with ----

TEST_F(DamageRoad, bobsOwnBlastKillsHimUnconfirmedNamesHimHisOwnKillerAndScoresNothing) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    const std::int32_t ann = MatchBed::ActorOf(a);
    // A team match on both clients: Bob of team 1, Ann of team 2.
    for (GameThread* g : {&a, &b}) {
        g->Run([] {
            LumoManager::Instance()->selected_game_mode = LumoManager::kTeamDeathMatch;
            CopyOf("Bob")->myteamId = 1;
            CopyOf("Ann")->myteamId = 2;
            Director().localTeam_Id = Mine()->myteamId;
            return 0;
        });
    }
    b.Run([ann] {
        Mine()->myKillerId = ann;  // Ann killed him last time
        Mine()->TakeDamageFromExplosion(100, 14);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_TRUE(b.Run([ann] { return !Mine()->IsAlive && Mine()->l_ds == 1 && Mine()->myKillerId == ann; }));
    for (GameThread* g : {&a, &b}) {
        SCOPED_TRACE(g->name());
        EXPECT_FALSE(g->Logged("kill confirmed"));
        EXPECT_EQ(g->Run(FeedRows), (Rows{"Bob [gun 14] Bob"}));
        EXPECT_TRUE(g->Run([] { return Director().score_team_1 == 0 && Director().score_team_2 == 0; }));
        EXPECT_TRUE(g->Run([] { return RagdollShown("Bob"); }));
    }
    // Back, and killed by Ann: that one scores for her team on both clients.
    b.Run([] {
        Mine()->Respawn();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    StartRound(a);
    Hit(a, "Bob", 100);
    ASSERT_TRUE(bed.Seconds(0.3));
    for (GameThread* g : {&a, &b}) {
        EXPECT_TRUE(g->Run([] { return Director().score_team_1 == 0 && Director().score_team_2 == 1; })) << g->name();
    }
}

TEST_F(DamageRoad, aFatalHitFromSomeoneWhoLeftStillKillsCreditsNobodyAndTheCameraStaysPut) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    const std::int32_t bobView = b.Run([] { return ViewOf("Bob"); });
    const Vector3 view = b.Run([] {
        MPPlayerController* me = Mine();
        const Vector3 at = me->look->transform()->position();
        // His attacker's view is gone from this client and the server knows no sender.
        me->TakeDmgMP(100, 987654, {1.f, 1.f, 1.f}, kRifle, false, RpcInfo{});
        return at;
    });
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_TRUE(b.Logged("Recieved Damage but SENDER is NULL"));
    EXPECT_TRUE(b.Run([] { return !Mine()->IsAlive && Mine()->l_ds == 1 && Mine()->myKillerId == 0; }));
    EXPECT_FALSE(a.Logged("kill confirmed"));
    for (GameThread* g : {&a, &b}) {
        SCOPED_TRACE(g->name());
        EXPECT_TRUE(g->Logged("kill feed: Bob killed by view " + std::to_string(bobView)));
        EXPECT_EQ(g->Run(FeedRows), (Rows{"Bob [gun 5] Bob"}));
        EXPECT_TRUE(g->Run([] { return RagdollShown("Bob"); }));
    }
    EXPECT_TRUE(b.Run([view] {
        const Transform* cam = Director().deathCam.get();
        return !Director().deathCamTarget && cam && cam->gameObject()->activeSelf() &&
               Vector3::Distance(cam->position(), view) < 1e-3f;
    }));
}

// ---- bad input on receipt ----

TEST_F(DamageRoad, aGunIdOffTheListIndexesNothingOnReceipt) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    for (const std::int32_t gun : {15, -1, 1000}) {
        SCOPED_TRACE(gun);
        b.Run([gun] {
            Mine()->TakeDmgMP(30, ViewOf("Ann"), {}, gun, false, RpcInfo{});
            return 0;
        });
        EXPECT_FLOAT_EQ(b.Run([] { return Mine()->health; }), 100.f);
        // A death row with such a gun: the ragdoll falls, the row (and its icon) is left out.
        a.Run([gun] {
            CopyOf("Bob")->ShowKillFeed(ViewOf("Ann"), "Bob", gun);
            return 0;
        });
        EXPECT_TRUE(a.Run([] { return RagdollShown("Bob"); }));
    }
    EXPECT_TRUE(a.Run(FeedRows).empty());
}

// ---- the slap ----

TEST_F(DamageRoad, aSlapPlaysTheSlapClipOnTheVictimsClientAndAShotDoesNot) {
    Room({"Ann", "Bob"});
    GameThread &a = G(0), &b = G(1);
    // A long silent slap, so the count does not depend on how short the real one is.
    b.Run([] {
        MPAudioManager::Instance()->slap = AudioClip::Create("long slap", 60000, 1, 1000);
        return 0;
    });
    auto sounds = [&] { return b.Run([] { return MPAudioManager::Instance()->aud->voices().oneShots.size(); }); };
    const std::size_t before = sounds();
    Hit(a, "Bob", 10, kRifle);
    ASSERT_TRUE(bed.Seconds(0.1));
    EXPECT_EQ(sounds(), before);
    Hit(a, "Bob", 10, 0);
    ASSERT_TRUE(bed.Seconds(0.1));
    EXPECT_EQ(sounds(), before + 1);
}

}  // namespace
