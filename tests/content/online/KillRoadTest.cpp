// A kill across three clients of one free-for-all room on Noob Town, end to end: Ann shoots
// Bob down with her rifle through the HUD's fire button. The kill is confirmed to her alone;
// her kills, his deaths and his streak reach every client's scoreboard, which re-ranks; every
// client shows his ragdoll pushed along his heading by the director's ragdoll force and is
// told of the kill feed; his own view turns to the death camera on Ann. The master drops an
// ammunition pick-up over him, on every client; Cid walks into it, gains a magazine's worth
// of rounds, and it goes at once for him and a frame later for everyone. Bob presses the
// respawn button once the countdown lets him and walks on; Dan, joining late, learns that
// first blood is gone. What the room passes on to each player is read off the server's way
// out (nothing is lost).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/online/MatchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "content/online/MatchRoad.h"
#include "online/player/MPPickUp.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"
#include "shared/MapName.h"

using namespace match_bed;
using namespace match_road;

namespace {

constexpr int kRifle = 1;
constexpr float kRagForce = 300.f;
// Where the fight happens, on Main Street (town-local; the street runs west to east):
// Ann looks east at Bob 6 m ahead, who faces north, so his push runs across her line of
// fire; Cid waits 4 m east of Bob, looking back west at him.
const Vector3 kAnnSpot{6.f, 0.f, 0.f}, kBobSpot{12.f, 0.f, 0.f}, kCidSpot{16.f, 0.f, 0.f};
constexpr float kAnnYaw = 90.f, kBobYaw = 0.f, kCidYaw = 270.f;

std::int32_t ViewOf(const MPPlayerController* c) {
    const NetworkView* v = c ? c->networkView() : nullptr;
    return v ? v->ViewID() : 0;
}
// The integer player property `key` of `nickname` as this client holds it (-1: no such player).
int PropertyOf(const std::string& nickname, const char* key) {
    for (NetPlayer* p : NetworkClient::Get().PlayerList()) {
        if (p->NickName() == nickname) return LumoPlayerManager::GetValueFromPlayer(*p, key);
    }
    return -1;
}

// Every copy of the pick-up on this client, shown or hidden.
std::vector<MPPickUp*> PickUps() { return Object::FindObjectsOfType<MPPickUp>(true); }
int PickUpsShown() {
    int n = 0;
    for (MPPickUp* p : PickUps()) n += p->gameObject()->activeInHierarchy();
    return n;
}
MPWeapon* GunInHand() {
    const MPShooter* s = Mine() ? Mine()->GetShooter() : nullptr;
    return s ? s->CurrentGun.get() : nullptr;
}
// The rounds of the gun in hand, magazine and reserve.
int RoundsInHand() {
    const MPWeapon* gun = GunInHand();
    return gun ? gun->ammo + gun->loadedBullets : -1;
}

// The ragdoll of `p`'s copy as this client shows it.
struct Ragdoll {
    bool shown = false, bodyShown = true, free = false;
    Vector3 hips;
    Vector3 momentum;  // over every bone's body, kg m/s
};
Ragdoll RagdollOf(const MPPlayerController& p) {
    Ragdoll r;
    r.shown = p.myRagdoll && p.myRagdoll->activeInHierarchy();
    r.bodyShown = p.avatar && p.avatar->gameObject()->activeSelf();
    if (!p.ragBodies.empty() && p.ragBodies[0]) r.hips = p.ragBodies[0]->position();
    for (const Ref<Transform>& bone : p.ragBodies) {
        const Rigidbody* body = bone ? bone->gameObject()->GetComponent<Rigidbody>() : nullptr;
        if (!body) continue;
        r.free = r.free || !body->isKinematic();
        r.momentum += body->velocity() * body->mass();
    }
    return r;
}

using Told = CallLog::Call;

class KillRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        bed.room().SetMessageFilter(told_.Filter());
    }
    void TearDown() override { bed.StopDropping(); }

    // The calls named `method` the server passed on so far, to `to` (0: to anybody).
    std::vector<Told> Calls(const std::string& method, std::int32_t to = 0) { return told_.Of(method, to); }
    // Frames from now until `pred` holds on `g` (-1: not within `limit` seconds); `each`
    // runs on `g` before every frame.
    int FramesUntil(GameThread& g, const std::function<bool()>& pred, float limit,
                    const std::function<bool()>& each = {}) {
        const int frames = static_cast<int>(std::lround(limit / bed.frameSeconds()));
        for (int i = 0; i <= frames; ++i) {
            if (g.Run(pred)) return i;
            if (each) g.Run(each);
            EXPECT_TRUE(bed.Frame());
        }
        return -1;
    }

    MatchBed bed;

private:
    CallLog told_;
};

TEST_F(KillRoad, annKillsBobAndEveryClientFollowsTheDeathThePickUpAndTheRespawn) {
    // Bob makes the room (he is the master), so the board starts Bob, Cid, Ann and must re-rank.
    const std::vector<GameThread*> room = bed.Room({"Bob", "Cid", "Ann"}, kNoobTown, LumoManager::kFreeForAll);
    ASSERT_EQ(room.size(), 3u);
    GameThread* bob = room[0];
    GameThread* cid = room[1];
    GameThread* ann = room[2];
    const std::vector<GameThread*> all = {bob, cid, ann};
    const std::map<std::string, GameThread*> named = {{"Bob", bob}, {"Cid", cid}, {"Ann", ann}};
    std::map<std::string, std::int32_t> actor, view;
    for (const auto& [name, g] : named) {
        ASSERT_TRUE(g->WaitFor([] { return Copies<MPPlayerController>() == 3; }, 600)) << name;
        actor[name] = MatchBed::ActorOf(*g);
        view[name] = g->Run([] { return ViewOf(Mine()); });
    }
    ASSERT_TRUE(bob->Run([] { return NetworkClient::Get().IsMasterClient(); }));

    // The master starts the match; the round's start respawns everybody, protected for 4 s.
    bob->Run([] {
        Own<LumoPlayerManager>()->StartMatchEverywhere();
        return 0;
    });
    for (GameThread* g : all) ASSERT_TRUE(g->WaitFor([] { return Director().gameStarted; }, 900)) << g->name();
    ASSERT_TRUE(bed.Seconds(5.0));
    for (GameThread* g : all) {
        EXPECT_TRUE(g->Run([] { return Director().noKillsYet; })) << g->name();
        EXPECT_FLOAT_EQ(g->Run([] { return Director().ragForce; }), kRagForce) << g->name();
        EXPECT_EQ(g->Run([] {
            int immune = 0;
            for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) immune += c->IsInvincible;
            return immune;
        }), 0) << g->name() << ": spawn protection is over";
    }

    // Bob is on a streak of three, as his kills would have written it.
    bob->Run([] {
        Mine()->killStreak = 3;
        return NetworkClient::Get().SetLocalPlayerProperties({{"KS", std::int32_t{3}}});
    });
    Stand(*ann, kAnnSpot, kAnnYaw);
    Stand(*bob, kBobSpot, kBobYaw);
    Stand(*cid, kCidSpot, kCidYaw);
    for (GameThread* g : {ann, cid}) {
        ASSERT_TRUE(g->Run([] {
            MPShooter* s = Mine()->GetShooter();
            if (!s || !s->GunAt(kRifle)) return false;
            s->SwitchWeaponDirectly(kRifle);
            return true;
        })) << g->name();
    }
    ASSERT_TRUE(bed.Seconds(1.5));  // drawn, and every copy streamed to its spot
    EXPECT_EQ(cid->Run([] { return PropertyOf("Bob", "KS"); }), 3);
    for (GameThread* g : all) EXPECT_EQ(g->Run(ScoreRows), (Rows{"1 Bob 0", "2 Cid 0", "3 Ann 0"})) << g->name();
    const Vector3 bobAt = bob->Run([] { return Mine()->transform()->position(); });
    const Vector3 bobHeading = bob->Run([] { return Mine()->transform()->forward(); });
    EXPECT_LT(Vector3::Distance(ann->Run([] { return CopyOf("Bob")->transform()->position(); }), bobAt), 0.2f)
        << "Ann's copy of Bob stands where he does";

    // ---- Ann shoots Bob down: her view held on his chest, the fire button down ----
    ASSERT_TRUE(ann->Run([] { return AimAt("Bob"); }));
    ASSERT_TRUE(bed.Frame());  // the view turns before the first round
    const int killedAfter =
        FramesUntil(*bob, [] { return !Mine()->IsAlive; }, 3.f, [ann] { return ann->Run([] { return AimAt("Bob"); }); });
    ann->Run([] {
        Hud().fireButton->pressed = false;
        return 0;
    });
    ASSERT_GE(killedAfter, 0) << "Ann's rifle never killed Bob; his health " << bob->Run([] { return Mine()->health; });
    const std::int64_t diedAtMs = bed.ElapsedMs();

    // Every client has heard of the death within two frames.
    ASSERT_TRUE(bed.Frames(2));

    // The confirmation went to Ann alone, from Bob.
    const std::vector<Told> confirmed = Calls("ConfirmKill");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].to, actor["Ann"]);
    EXPECT_EQ(confirmed[0].sender, actor["Bob"]);
    EXPECT_EQ(confirmed[0].view, view["Ann"]);
    EXPECT_EQ(ann->Run([] { return Mine()->l_ks; }), 1);
    EXPECT_EQ(ann->Run([] { return Mine()->killStreak; }), 1);
    EXPECT_EQ(ann->Run([] { return Hud().currentStreak; }), 1);
    for (GameThread* g : {bob, cid}) EXPECT_EQ(g->Run([] { return Mine()->l_ks; }), 0) << g->name();
    // Bob's own copy: dead at 0.5 or less, the streak gone, one death.
    EXPECT_LE(bob->Run([] { return Mine()->health; }), MPPlayerController::kDeadHealth);
    EXPECT_EQ(bob->Run([] { return Mine()->killStreak; }), 0);
    EXPECT_EQ(bob->Run([] { return Mine()->l_ds; }), 1);
    // The scores every client holds, and its board re-ranked by them.
    for (GameThread* g : all) {
        EXPECT_EQ(g->Run([] { return PropertyOf("Ann", "Kills"); }), 1) << g->name();
        EXPECT_EQ(g->Run([] { return PropertyOf("Bob", "Deaths"); }), 1) << g->name();
        EXPECT_EQ(g->Run([] { return PropertyOf("Bob", "KS"); }), 0) << g->name();
        EXPECT_EQ(g->Run([] { return PropertyOf("Ann", "Deaths"); }), 0) << g->name();
        EXPECT_EQ(g->Run(ScoreRows), (Rows{"1 Ann 1", "2 Bob 0", "3 Cid 0"})) << g->name();
        EXPECT_FALSE(g->Run([] { return Director().noKillsYet; })) << g->name() << ": first blood is taken";
    }

    // Every client was told of the kill feed (Bob ran his own at once) and gave its HUD the row.
    for (const char* watcher : {"Cid", "Ann"}) {
        GameThread* g = named.at(watcher);
        const std::vector<Told> feed = Calls("ShowKillFeed", actor[watcher]);
        ASSERT_EQ(feed.size(), 1u) << g->name();
        EXPECT_EQ(feed[0].view, view["Bob"]) << g->name();
        ASSERT_EQ(feed[0].args.size(), 3u) << g->name();
        EXPECT_EQ(std::get<std::int32_t>(feed[0].args[0]), view["Ann"]) << g->name();
        EXPECT_EQ(std::get<std::string>(feed[0].args[1]), "Bob") << g->name();
        EXPECT_EQ(std::get<std::int32_t>(feed[0].args[2]), kRifle) << g->name();
    }
    EXPECT_TRUE(Calls("ShowKillFeed", actor["Bob"]).empty()) << "the sender's own copy runs it at home";
    for (GameThread* g : all) {
        EXPECT_EQ(g->Run(FeedRows), (Rows{"Ann [gun 1] Bob"})) << g->name();
        EXPECT_EQ(g->CountLogged("Ann is TM False"), 1) << g->name();
    }

    // Every client shows Bob's ragdoll in place of his body, pushed along his heading.
    const Vector3 bobSide = Quaternion::Euler(0.f, 90.f, 0.f) * bobHeading;
    for (GameThread* g : all) {
        const Ragdoll r = g->Run([] { return RagdollOf(*CopyOf("Bob")); });
        EXPECT_TRUE(r.shown) << g->name();
        EXPECT_FALSE(r.bodyShown) << g->name();
        EXPECT_TRUE(r.free) << g->name() << ": the ragdoll's bodies are free";
        EXPECT_LT(Vector3::Distance(Vector3(r.hips.x, bobAt.y, r.hips.z), bobAt), 1.f) << g->name();
        // Two frames on, the push (an impulse on the hips) is still nearly all there along his
        // heading: the joints share it out among the bones, the street has barely touched it.
        EXPECT_NEAR(Vector3::Dot(r.momentum, bobHeading), kRagForce, 0.2f * kRagForce) << g->name();
        EXPECT_LT(std::abs(Vector3::Dot(r.momentum, bobSide)), 0.2f * kRagForce) << g->name();
    }

    // Bob's own view: the death camera on Ann, the look off, the respawn panel counting.
    EXPECT_TRUE(bob->Run([] {
        const MPPlayerController* killer = CopyOf("Ann");
        return killer && Director().deathCamTarget.get() == killer->transform() && Director().deathCam &&
               Director().deathCam->gameObject()->activeInHierarchy();
    }));
    EXPECT_FALSE(bob->Run([] { return Mine()->look->gameObject()->activeSelf(); }));
    EXPECT_TRUE(bob->Run([] { return Hud().respawnMenu->activeSelf(); }));
    EXPECT_FALSE(bob->Run([] { return Hud().RespawnButton()->IsInteractable(); }));

    // ---- the pick-up: the master drops it a metre over Bob, and every client has it ----
    const Vector3 dropAt = bobAt + Vector3(0.f, 1.f, 0.f);
    for (GameThread* g : all) {
        const std::vector<Vector3> at = g->Run([] {
            std::vector<Vector3> p;
            for (MPPickUp* u : PickUps()) {
                if (u->gameObject()->activeInHierarchy()) p.push_back(u->transform()->position());
            }
            return p;
        });
        ASSERT_EQ(at.size(), 1u) << g->name();
        EXPECT_LT(Vector3::Distance(at[0], dropAt), 0.3f) << g->name();
    }
    // A second and a half on he lies where he fell: on the street, not through it.
    ASSERT_TRUE(bed.Seconds(1.5));
    for (GameThread* g : all) {
        const Ragdoll r = g->Run([] { return RagdollOf(*CopyOf("Bob")); });
        EXPECT_TRUE(r.shown) << g->name();
        EXPECT_GT(r.hips.y, bobAt.y + 0.05f) << g->name() << ": the hips lie on the street";
        EXPECT_LT(r.hips.y, bobAt.y + 0.6f) << g->name() << ": he is down";
        const Vector3 flat{r.hips.x - bobAt.x, 0.f, r.hips.z - bobAt.z};
        EXPECT_LT(flat.magnitude(), 4.f) << g->name();
        EXPECT_GT(Vector3::Dot(flat, bobHeading), 0.2f) << g->name() << ": pushed along his heading";
    }

    // ---- Cid walks into it: a magazine's worth more, gone for him at once, then for all ----
    const int before = cid->Run(RoundsInHand);
    const int gain = cid->Run([] { return GunInHand()->magSize * Lumo().GetMapAmmoMultiplier(); });
    ASSERT_GT(before, 0);
    ASSERT_GT(gain, 0);
    MatchBed::Play(*cid, InputScript().Axis(1, "Vertical", 1.f));
    const int touched = FramesUntil(*cid, [] { return PickUpsShown() == 0; }, 2.5f);
    MatchBed::Play(*cid, InputScript().Axis(1, "Vertical", 0.f));
    ASSERT_GE(touched, 0) << "Cid never collected the pick-up";
    EXPECT_EQ(cid->Run(RoundsInHand), before + gain);
    for (GameThread* g : {bob, ann}) EXPECT_EQ(g->Run(PickUpsShown), 1) << g->name() << ": the removal is on its way";
    ASSERT_TRUE(bed.Frames(3));
    const std::vector<Told> asked = Calls("OnPickUp", actor["Bob"]);
    ASSERT_FALSE(asked.empty()) << "Cid asked the master to remove it";
    EXPECT_EQ(asked.front().sender, actor["Cid"]);
    for (GameThread* g : all) EXPECT_TRUE(g->Run([] { return PickUps().empty(); })) << g->name();
    EXPECT_EQ(cid->Run(RoundsInHand), before + gain) << "collected once";

    // ---- Bob respawns once the countdown lets him, and plays on ----
    ASSERT_GE(FramesUntil(*bob, [] { return Hud().RespawnButton()->IsInteractable(); }, 3.f), 0);
    EXPECT_NEAR(static_cast<double>(bed.ElapsedMs() - diedAtMs), 3000.0, 3 * 1000.0 * bed.frameSeconds());
    EXPECT_EQ(bob->Run([] { return Hud().respawnText->text(); }), "Respawn Now");
    bob->Run([] {
        Hud().RespawnButton()->Press();
        return 0;
    });
    EXPECT_TRUE(bob->Run([] {
        const MPPlayerController* me = Mine();
        return me->IsAlive && me->health == 100.f && me->look->gameObject()->activeSelf() &&
               !Hud().respawnMenu->activeSelf();
    }));
    ASSERT_TRUE(bed.Seconds(0.5));
    const Vector3 respawnedAt = bob->Run([] { return Mine()->transform()->position(); });
    MatchBed::Play(*bob, InputScript().Axis(1, "Vertical", 1.f).Axis(60, "Vertical", 0.f));
    ASSERT_TRUE(bed.Seconds(1.5));
    const Vector3 walkedTo = bob->Run([] { return Mine()->transform()->position(); });
    EXPECT_GT(Vector3::Distance(walkedTo, respawnedAt), 3.f) << "Bob walks on";
    for (GameThread* g : {ann, cid}) {
        EXPECT_TRUE(g->Run([] { return RagdollOf(*CopyOf("Bob")).bodyShown; })) << g->name() << ": his body is back";
        EXPECT_LT(Vector3::Distance(g->Run([] { return CopyOf("Bob")->transform()->position(); }), walkedTo), 0.5f)
            << g->name() << " sees him where he walked";
    }
    // Five seconds after the death the ragdoll has gone everywhere.
    ASSERT_TRUE(bed.Seconds(1.0));
    for (GameThread* g : all) EXPECT_FALSE(g->Run([] { return RagdollOf(*CopyOf("Bob")).shown; })) << g->name();

    // ---- Dan joins late and learns that first blood is taken ----
    GameThread* dan = bed.Connect("Dan");
    ASSERT_NE(dan, nullptr);
    MatchBed::Pick(*dan, kNoobTown, LumoManager::kFreeForAll);
    ASSERT_TRUE(MatchBed::Join(*dan));
    const std::int32_t danActor = MatchBed::ActorOf(*dan);
    ASSERT_TRUE(dan->WaitFor([] { return Copies<MPPlayerController>() == 4; }, 600));
    EXPECT_TRUE(dan->WaitFor([] { return !Director().noKillsYet; }, 120)) << "the buffered claim reached Dan";
    const std::vector<Told> claim = Calls("FirstBloodClaimed", danActor);
    ASSERT_EQ(claim.size(), 1u);
    EXPECT_EQ(claim[0].sender, actor["Ann"]);
    EXPECT_TRUE(dan->Run([] { return PickUps().empty(); }));
    EXPECT_TRUE(dan->WaitFor([] { return ScoreRows().size() == 4; }, 120));
    // His board is ranked by the kills scored before he came, not in the order players joined.
    EXPECT_EQ(dan->Run(ScoreRows), (Rows{"1 Ann 1", "2 Bob 0", "3 Cid 0", "4 Dan 0"}));
    EXPECT_EQ(bed.unsettledFrames(), 0);
}

}  // namespace
