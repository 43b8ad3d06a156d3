// The room server holding three players to the networked player's call table: for every
// rule a forged call or stream is refused and counted (or, for nicknames, rewritten) while
// the honest one beside it is delivered. Ann is the master, Bob forges, Cid watches.

#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "online/match/MatchBed.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/MatchCatalogue.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;
constexpr const char* kPickUp = "Bed Pick Up";  // a plain networked object for room objects
enum Who { kAnn, kBob, kCid };

// What every row may need: the players' actors and their player objects' view ids.
struct Ids {
    std::int32_t actor[3] = {};
    std::int32_t view[3] = {};
    std::int32_t pickUp = 0;  // a room object Ann made
};

using Act = std::function<void(const Ids&)>;                    // on the acting client's thread
using Clients = GameThread* const*;                           // Ann, Bob and Cid
using Seen = std::function<bool(Clients, const Ids&)>;

NetworkClient& Net() { return NetworkClient::Get(); }
std::shared_ptr<NetView> View(std::int32_t id) { return Net().FindView(id); }

// ---- forged sends (past every check of the sending client) ----
Act Raw(Who onView, const char* method, RpcTarget target, std::vector<NetValue> args, Who to = kAnn) {
    return [=](const Ids& ids) {
        Net().SendAsIs(Msg::Rpc{ids.view[onView], method, static_cast<std::uint8_t>(target),
                                target == RpcTarget::Player ? ids.actor[to] : 0, args});
    };
}
// ---- honest sends (the client's own call API) ----
Act Honest(Who onView, const char* method, RpcTarget target, std::vector<NetValue> args) {
    return [=](const Ids& ids) { Net().Rpc(*View(ids.view[onView]), method, target, args); };
}
Act HonestTo(Who onView, const char* method, Who to, std::vector<NetValue> args = {}) {
    return [=](const Ids& ids) { Net().RpcToPlayer(*View(ids.view[onView]), method, ids.actor[to], args); };
}

Seen Logs(Who who, std::string text) {
    return [who, text](Clients g, const Ids&) { return g[who]->Logged(text); };
}
// Asks `fn` on one client's thread.
template <class F>
Seen On(Who who, F fn) {
    return [who, fn](Clients g, const Ids& ids) { return g[who]->Run([&] { return fn(ids); }); };
}
// `who`'s copy of `whose` player object.
template <class F>
Seen CopyOf(Who who, Who whose, F pred) {
    return [who, whose, pred](Clients g, const Ids& ids) {
        return g[who]->Run([&] {
            std::shared_ptr<NetView> v = View(ids.view[whose]);
            auto* go = v ? std::any_cast<Ref<GameObject>>(&v->component) : nullptr;
            MPPlayerController* p = nullptr;
            if (go && go->get()) p = (*go)->GetComponent<MPPlayerController>();
            if (!p) {
                for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
                    NetworkView* nv = c->networkView();
                    if (nv && nv->ViewID() == ids.view[whose]) p = c;
                }
            }
            return p && pred(*p);
        });
    };
}

// Nine finite floats for a player's stream with `health` in the controller's place.
std::vector<NetValue> StreamOf(float health) {
    std::vector<NetValue> v(9, NetValue{0.f});
    v[3] = health;
    return v;
}
Act RawStream(Who onView, std::vector<NetValue> values) {
    return [=](const Ids& ids) {
        const std::uint16_t seq = static_cast<std::uint16_t>(View(ids.view[onView])->StreamSeq() + 1000);
        Net().SendAsIs(Msg::Stream{ids.view[onView], seq, values});
    };
}
Act SetHealth(float health) {
    return [=](const Ids&) {
        MPPlayerController* me = Own<MPPlayerController>();
        me->regenHealth = false;  // held where it is set, not regrown toward 100
        me->health = health;
    };
}

const Vector3 kNaN{std::numeric_limits<float>::quiet_NaN(), 0, 0};
std::vector<NetValue> Costume(std::int32_t hat, std::int32_t shoes) { return {hat, 0, 0, 0, 0, 0, 0, shoes}; }
std::vector<NetValue> Dmg(std::int32_t damage, std::int32_t attackerView) {
    return {damage, attackerView, Vector3{1, 2, 3}, std::int32_t{5}, false};
}

struct Forged {
    const char* name;
    Who forger;
    Act forge;
    Who sender;  // of the honest call
    Act honest;
    Seen forgedSeen;  // must not hold after the forge
    Seen honestSeen;  // must hold after the honest call
    bool counted = true;  // refused and counted; false: delivered with the nickname rewritten
};

void PrintTo(const Forged& f, std::ostream* os) { *os << f.name; }

// Damage from Bob to Cid with attacker view `attacker` (Bob's own when honest).
Act DmgFromBob(std::int32_t damage, Who attacker, bool forged) {
    return [=](const Ids& ids) {
        auto args = Dmg(damage, ids.view[attacker]);
        if (forged) {
            Net().SendAsIs(Msg::Rpc{ids.view[kCid], "TakeDmgMP", static_cast<std::uint8_t>(RpcTarget::All), 0, args});
        } else {
            Net().Rpc(*View(ids.view[kCid]), "TakeDmgMP", RpcTarget::All, args);
        }
    };
}

const Forged kForged[] = {
    // The stream: only the owner's, only nine finite floats.
    {"streamOnAnothersPlayer", kBob, RawStream(kAnn, StreamOf(13.f)), kAnn, SetHealth(42.f),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 13.f; }),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 42.f; })},
    {"streamOfOnlyFiveValues", kAnn, RawStream(kAnn, {0.f, 0.f, 0.f, 13.f, 0.f}), kAnn, SetHealth(42.f),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 13.f; }),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 42.f; })},
    {"streamWithANaN",
     kAnn,
     [](const Ids& ids) {
         auto v = StreamOf(13.f);
         v[2] = std::numeric_limits<float>::quiet_NaN();
         RawStream(kAnn, v)(ids);
     },
     kAnn, SetHealth(42.f), CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 13.f; }),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 42.f; })},
    {"streamWithAnInt",
     kAnn,
     [](const Ids& ids) {
         auto v = StreamOf(13.f);
         v[6] = std::int32_t{1};
         RawStream(kAnn, v)(ids);
     },
     kAnn, SetHealth(42.f), CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 13.f; }),
     CopyOf(kCid, kAnn, [](MPPlayerController& p) { return p.health == 42.f; })},
    // Own-view calls.
    {"ownViewCallOnAnothersPlayer", kBob, Raw(kAnn, "Jump", RpcTarget::Others, {}), kAnn,
     Honest(kAnn, "Jump", RpcTarget::Others, {}), Logs(kCid, "jump of Ann"), Logs(kCid, "jump of Ann")},
    {"bufferedCostumeOnAnothersPlayer", kBob, Raw(kAnn, "ShowMyCostume", RpcTarget::OthersBuffered, Costume(3, 3)),
     kAnn, Honest(kAnn, "ShowMyCostume", RpcTarget::OthersBuffered, Costume(1, 1)), Logs(kCid, "costume of Ann: 3"),
     Logs(kCid, "costume of Ann: 1")},
    // Damage: in the sender's own name (the server stamps him), within what a hit can do.
    {"damageInAnothersName", kBob, DmgFromBob(10, kAnn, true), kBob, DmgFromBob(10, kBob, false),
     Logs(kCid, "damage 10 to Cid"), Logs(kCid, "(actor 2) gun 5")},
    {"damageHarderThanAnyHit", kBob, DmgFromBob(MatchCatalogue::kLargestHit + 1, kBob, true), kBob,
     DmgFromBob(30, kBob, false), Logs(kCid, "damage " + std::to_string(MatchCatalogue::kLargestHit + 1)),
     CopyOf(kCid, kCid, [](MPPlayerController& p) { return p.health == 70.f; })},
    {"negativeDamageThatWouldHeal", kBob, DmgFromBob(-50, kBob, true), kBob, DmgFromBob(20, kBob, false),
     Logs(kCid, "damage -50"), Logs(kCid, "damage 20 to Cid")},
    // Calls that reach only the named view's owner.
    {"killConfirmedToSomeoneElse", kCid, Raw(kBob, "ConfirmKill", RpcTarget::Player, {true}, kAnn), kCid,
     HonestTo(kBob, "ConfirmKill", kBob, {true}), Logs(kAnn, "kill confirmed"), Logs(kBob, "kill confirmed for Bob")},
    {"boogieDanceToSomeoneElse", kBob, Raw(kCid, "DanceToBoogieNade", RpcTarget::Player, {}, kAnn), kBob,
     HonestTo(kCid, "DanceToBoogieNade", kCid), Logs(kAnn, "dance 2 of Cid"), Logs(kAnn, "dance 2 of Cid")},
    // Master-only calls to the view's owner.
    {"teamFromSomeoneButTheMaster", kBob, Raw(kCid, "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{1}}, kCid),
     kAnn, HonestTo(kCid, "JoinTeam_RPC", kCid, {std::uint8_t{1}}), Logs(kCid, "Recieved Assigned Team"),
     Logs(kCid, "Recieved Assigned Team : 1")},
    {"teamToSomeoneButTheViewsOwner", kAnn, Raw(kCid, "JoinTeam_RPC", RpcTarget::Player, {std::uint8_t{2}}, kBob),
     kAnn, HonestTo(kCid, "JoinTeam_RPC", kCid, {std::uint8_t{2}}), Logs(kBob, "Recieved Assigned Team"),
     Logs(kCid, "Recieved Assigned Team : 2")},
    {"kickFromSomeoneButTheMaster", kBob, Raw(kCid, "LeaveRoom_Forced", RpcTarget::Player, {}, kCid), kAnn,
     HonestTo(kCid, "LeaveRoom_Forced", kCid), Logs(kCid, "told to leave the room"),
     On(kCid, [](const Ids&) { return !Net().InRoom(); })},
    // Argument limits.
    {"gunPastTheList", kBob, Raw(kBob, "SwitchWeaponRPC", RpcTarget::Others, {std::int32_t{15}}), kBob,
     Honest(kBob, "SwitchWeaponRPC", RpcTarget::Others, {std::int32_t{14}}), Logs(kCid, "gun 15"),
     CopyOf(kCid, kBob, [](MPPlayerController& p) { return p.shownGunId == 14; })},
    {"teamThree", kBob, Raw(kBob, "RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {std::uint8_t{3}}), kBob,
     Honest(kBob, "RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {std::uint8_t{2}}),
     CopyOf(kCid, kBob, [](MPPlayerController& p) { return p.myteamId == 3; }),
     CopyOf(kCid, kBob, [](MPPlayerController& p) { return p.myteamId == 2; })},
    {"danceThree", kBob, Raw(kBob, "DanceOnOthers", RpcTarget::Others, {std::int32_t{3}}), kBob,
     Honest(kBob, "DanceOnOthers", RpcTarget::Others, {std::int32_t{1}}), Logs(kCid, "dance 3 of Bob"),
     Logs(kCid, "dance 1 of Bob")},
    {"hatPastTheCatalogue", kBob,
     Raw(kBob, "ShowMyCostume", RpcTarget::OthersBuffered, Costume(MatchCatalogue::kCostumeCounts[0], 0)), kBob,
     Honest(kBob, "ShowMyCostume", RpcTarget::OthersBuffered, Costume(2, 0)),
     Logs(kCid, "costume of Bob: " + std::to_string(MatchCatalogue::kCostumeCounts[0])),
     Logs(kCid, "costume of Bob: 2")},
    {"wordPastTheList", kBob,
     Raw(kBob, "SetMyQuote", RpcTarget::AllBuffered, {std::int32_t{MatchCatalogue::kQuoteWords}, 0, 0, 1.f}),
     kBob, Honest(kBob, "SetMyQuote", RpcTarget::AllBuffered, {std::int32_t{7}, 0, 0, 1.f}),
     Logs(kCid, "quote of Bob: " + std::to_string(MatchCatalogue::kQuoteWords)), Logs(kCid, "quote of Bob: 7")},
    {"hitPointNotANumber", kBob, Raw(kBob, "ShootHitRPC", RpcTarget::Others, {kNaN, Vector3{}, std::int32_t{3}}),
     kBob, Honest(kBob, "ShootHitRPC", RpcTarget::Others, {Vector3{1, 1, 1}, Vector3{}, std::int32_t{4}}),
     Logs(kCid, "hit of Bob with gun 3"), Logs(kCid, "hit of Bob with gun 4")},
    {"chatLinePastTheCap", kBob,
     Raw(kBob, "RecieveChatMessage", RpcTarget::Others,
         {std::string("Bob"), std::string(MatchCatalogue::kMaxChatLength + 1, 'x')}),
     kBob, Honest(kBob, "RecieveChatMessage", RpcTarget::Others, {std::string("Bob"), std::string("gg")}),
     Logs(kCid, "chat Bob: xxx"), Logs(kCid, "chat Bob: gg")},
    // Pick-ups and room objects.
    {"pickUpOfAPlayersObject", kBob,
     [](const Ids& ids) {
         Net().SendAsIs(Msg::Rpc{ids.view[kBob], "OnPickUp", static_cast<std::uint8_t>(RpcTarget::MasterClient), 0,
                                 {ids.view[kCid]}});
     },
     kBob,
     [](const Ids& ids) { Net().Rpc(*View(ids.view[kBob]), "OnPickUp", RpcTarget::MasterClient, {ids.pickUp}); },
     Logs(kAnn, "already gone"), On(kCid, [](const Ids& ids) { return !View(ids.pickUp); })},
    {"roomObjectFromSomeoneButTheMaster", kBob,
     [](const Ids& ids) {
         Net().SendAsIs(Msg::Instantiate{ids.actor[kBob] * NetLimits::kViewsPerActor + 77, kPickUp, {}, {}, 0, true, {}});
     },
     kAnn, [](const Ids&) { Net().InstantiateRoomObject(kPickUp, Vector3{}, Quaternion::identity); },
     On(kCid, [](const Ids& ids) { return View(ids.actor[kBob] * NetLimits::kViewsPerActor + 77) != nullptr; }),
     On(kCid, [](const Ids&) {
         int rooms = 0;
         for (const auto& v : Net().Views()) rooms += v->IsRoomObject() && v->TemplateName() == kPickUp;
         return rooms == 2;  // the bed's and Ann's new one
     })},
    // Properties: a player writes only his own.
    {"propertiesOfAnotherPlayer", kBob,
     [](const Ids& ids) { Net().SendAsIs(Msg::SetPlayerProps{{{"Kills", std::int32_t{99}}}, ids.actor[kAnn]}); },
     kBob, [](const Ids&) { Net().SetLocalPlayerProperties({{"Kills", std::int32_t{5}}}); },
     On(kCid, [](const Ids& ids) { return GetInt(Net().FindPlayer(ids.actor[kAnn])->CustomProperties(), "Kills") == 99; }),
     On(kCid, [](const Ids& ids) { return GetInt(Net().FindPlayer(ids.actor[kBob])->CustomProperties(), "Kills") == 5; })},
    // Nicknames come from the server, whatever the call carried.
    {"chatInAnothersName", kBob,
     Raw(kBob, "RecieveChatMessage", RpcTarget::Others, {std::string("Ann"), std::string("i quit")}), kBob,
     Honest(kBob, "RecieveChatMessage", RpcTarget::Others, {std::string("Bob"), std::string("hi")}),
     Logs(kCid, "chat Ann: i quit"), Logs(kCid, "chat Bob: i quit"), false},
    {"killFeedInAnothersName", kBob,
     Raw(kBob, "ShowKillFeed", RpcTarget::All, {std::int32_t{0}, std::string("Ann"), std::int32_t{3}}), kBob,
     Honest(kBob, "ShowKillFeed", RpcTarget::All, {std::int32_t{0}, std::string("Bob"), std::int32_t{4}}),
     Logs(kCid, "kill feed: Ann"), Logs(kCid, "kill feed: Bob killed by view 0 with gun 3"), false},
};

class PlayerCallsBed : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        Prefab::Register(kPickUp, [] {
            GameObject* go = GameObject::Create(kPickUp);
            go->AddComponent<NetworkView>();
            return go;
        });
        const std::vector<GameThread*> room = bed.Room({"Ann", "Bob", "Cid"}, kMap, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), 3u);
        std::copy(room.begin(), room.end(), g);
        // Every client holds three player objects before the calls start.
        for (GameThread* t : g) ASSERT_TRUE(t->WaitFor([] { return Copies<MPPlayerController>() == 3; }, 600));
        for (int i = 0; i < 3; ++i) {
            ids.actor[i] = MatchBed::ActorOf(*g[i]);
            ids.view[i] = g[i]->Run([] { return Own<MPPlayerController>()->networkView()->ViewID(); });
        }
        ids.pickUp = g[kAnn]->Run([] {
            auto v = Net().InstantiateRoomObject(kPickUp, Vector3{}, Quaternion::identity);
            return v ? v->ViewID() : 0;
        });
        ASSERT_NE(ids.pickUp, 0);
        ASSERT_TRUE(g[kCid]->WaitFor([&] { return View(ids.pickUp) != nullptr; }, 60));
    }
    std::uint64_t Refused() { return bed.room().stats().refused.load(); }

    MatchBed bed;
    GameThread* g[3] = {};
    Ids ids;
};

class PlayerCallsRoad : public PlayerCallsBed, public testing::WithParamInterface<Forged> {};

TEST_P(PlayerCallsRoad, theForgedOneIsRefusedAndCountedWhileTheHonestOneArrives) {
    const Forged& row = GetParam();
    // Streams travel unreliably: ENet's packet throttle drops some of them on purpose when
    // the round trips it measures (in real time) swing, as they do on a busy machine. So a
    // forged stream is sent again until the server has seen one, and the honest one is given
    // frames until it arrives; calls are reliable and go through on the first try.
    const std::uint64_t before = Refused();
    for (int attempt = 0; attempt < 10; ++attempt) {
        g[row.forger]->Run([&] {
            row.forge(ids);
            return 0;
        });
        ASSERT_TRUE(bed.Frames(1));
        if (!row.counted || Refused() != before) break;
    }
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_EQ(Refused(), before + (row.counted ? 1 : 0));
    EXPECT_FALSE(row.forgedSeen(g, ids)) << "the forged one got through";

    g[row.sender]->Run([&] {
        row.honest(ids);
        return 0;
    });
    ASSERT_TRUE(bed.Frames(12));  // a stream goes out ten times a second
    bool arrived = row.honestSeen(g, ids);
    for (int frame = 0; !arrived && frame < 120; ++frame) {
        ASSERT_TRUE(bed.Frames(1));
        arrived = row.honestSeen(g, ids);
    }
    EXPECT_TRUE(arrived) << "the honest one did not arrive";
    EXPECT_EQ(Refused(), before + (row.counted ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerCallsRoad, testing::ValuesIn(kForged),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything an honest shooter sends through the damage call gets through: for every gun id of
// Bob's own rigs, a body hit at the rig's full damage and a head hit at twice it (the melee
// slap's blow always carries the head flag), on Cid, in Bob's own name.
TEST_F(PlayerCallsBed, noDamageAnHonestShooterSendsIsRefused) {
    struct Sent {
        int gun, damage;
        bool head;
    };
    ASSERT_TRUE(bed.Frames(330));  // past Cid's spawn protection on Bob's copy of him
    const std::uint64_t before = Refused();
    const std::vector<Sent> sent = g[kBob]->Run([&] {
        std::vector<Sent> out;
        MPGameManager::Instance()->gameStarted = true;  // hits land only once the round runs
        MPPlayerController* me = Own<MPPlayerController>();
        const MPShooter* shooter = me ? me->myShooter.get() : nullptr;
        EXPECT_NE(shooter, nullptr);
        if (!shooter) return out;
        EXPECT_EQ(shooter->Guns.size(), static_cast<std::size_t>(MatchCatalogue::kGunCount));
        std::shared_ptr<NetView> v = View(ids.view[kCid]);
        auto* go = v ? std::any_cast<Ref<GameObject>>(&v->component) : nullptr;
        NetworkView* cid = go && go->get() ? (*go)->GetComponent<NetworkView>() : nullptr;
        EXPECT_NE(cid, nullptr);
        if (!cid) return out;
        for (int id = 0; id < MatchCatalogue::kGunCount; ++id) {
            const MPWeapon* rig = shooter->GunAt(id);
            if (!rig) continue;
            for (bool head : {false, true}) {
                const bool headFlag = head || rig->type == WeaponType::Hand;
                const int damage = head ? 2 * rig->gunDamage : rig->gunDamage;
                me->SendDamageToEnemy(cid, damage, Vector3{1, 2, 3}, id, headFlag);
                out.push_back({id, damage, headFlag});
            }
        }
        return out;
    });
    ASSERT_EQ(sent.size(), 2u * MatchCatalogue::kGunCount);
    ASSERT_TRUE(bed.Frames(4));
    EXPECT_EQ(Refused(), before);
    for (const Sent& s : sent) {
        SCOPED_TRACE("gun " + std::to_string(s.gun) + (s.head ? " head" : " body"));
        EXPECT_TRUE(g[kCid]->Logged("damage " + std::to_string(s.damage) + " to Cid from view " +
                                    std::to_string(ids.view[kBob]) + " (actor " + std::to_string(ids.actor[kBob]) +
                                    ") gun " + std::to_string(s.gun) + (s.head ? " head shot" : " at")));
    }
}

}  // namespace
