// The networked shooter's hit handling in a room of three (Ann shoots, Bob and Cid are hit or
// watch): the hit table's routing by tag and name with its blink and relay, a body hit above
// the round-trip limit dropped while a head hit goes through at twice the fall-off, and the
// melee swing taking the nearer of two players. What the room tells Bob is read off the
// server's way out to him.

#include "online/player/MPShooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/HitRoutes.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;
enum Who { kAnn, kBob, kCid };
constexpr int kRifle = 1, kGrenade = 2, kSlap = 0;
constexpr Color kUnblinked{0.1f, 0.2f, 0.3f, 1.f};  // the red dot's colour before each shot
constexpr Color kRed{1.f, 0.f, 0.f, 1.f}, kGreen{0.f, 1.f, 0.f, 1.f}, kOrange{1.f, 0.686f, 0.f, 1.f};

// One remote call the server passed on to Bob.
struct Told {
    std::int32_t sender;
    std::int32_t view;
    std::string method;
    std::vector<NetValue> args;
};

MPShooter* Shooter() {
    MPPlayerController* me = Own<MPPlayerController>();
    return me ? me->myShooter.get() : nullptr;
}
void Hold(int gunId) {
    MPShooter* s = Shooter();
    s->currGunId = gunId;
    s->CurrentGun = s->GunAt(gunId);
}
// This client's copy of the player whose view is `viewId`.
MPPlayerController* CopyOf(std::int32_t viewId) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        const NetworkView* v = c->networkView();
        if (v && v->ViewID() == viewId) return c;
    }
    return nullptr;
}
Collider* Tagged(MPPlayerController& p, const char* tag) {
    for (Collider* c : p.GetComponentsInChildren<Collider>(true)) {
        if (c->CompareTag(tag)) return c;
    }
    return nullptr;
}
Color Dot() {
    const MPUIManager* ui = MPUIManager::Instance();
    const Image* dot = ui ? ui->redDOtCross.get() : nullptr;
    return dot ? dot->color() : Color{};
}
void ResetDot() {
    MPUIManager* ui = MPUIManager::Instance();
    if (Image* dot = ui ? ui->redDOtCross.get() : nullptr) dot->SetColor(kUnblinked);
}
RaycastHit HitOn(Collider& c, Vector3 point, Vector3 normal = Vector3::up) {
    RaycastHit h;
    h.collider = &c;
    h.transform = c.transform();
    h.point = point;
    h.normal = normal;
    return h;
}
bool Same(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

class ShooterHitsRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        const std::vector<GameThread*> room = bed.Room({"Ann", "Bob", "Cid"}, kMap, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), 3u);
        std::copy(room.begin(), room.end(), g);
        for (GameThread* t : g) ASSERT_TRUE(t->WaitFor([] { return Copies<MPPlayerController>() == 3; }, 600));
        for (int i = 0; i < 3; ++i) {
            view[i] = g[i]->Run([] { return Own<MPPlayerController>()->networkView()->ViewID(); });
        }
        // Past every copy's spawn protection, with the round running (hits land only then).
        ASSERT_TRUE(bed.Frames(330));
        for (GameThread* t : g) {
            t->Run([] {
                MPGameManager::Instance()->gameStarted = true;
                return 0;
            });
        }
        const std::int32_t bob = MatchBed::ActorOf(*g[kBob]);
        ann = MatchBed::ActorOf(*g[kAnn]);
        bed.DropTo(bob, [this](const ServerMessage& m) {
            if (const auto* e = std::get_if<Msg::RpcEvent>(&m)) {
                std::lock_guard lock(mutex);
                told.push_back({e->sender, e->viewId, e->method, e->args});
            }
            return false;  // nothing is lost: only read
        });
    }
    void TearDown() override { bed.StopDropping(); }

    // What Bob was told of Ann's since the last call, after the room settled.
    std::vector<Told> Taken() {
        EXPECT_TRUE(bed.Frames(2));
        std::lock_guard lock(mutex);
        std::vector<Told> out;
        for (Told& t : told) {
            if (t.sender == ann) out.push_back(std::move(t));
        }
        told.clear();
        return out;
    }
    static std::vector<std::string> Methods(const std::vector<Told>& calls) {
        std::vector<std::string> m;
        for (const Told& t : calls) m.push_back(t.method);
        return m;
    }
    // The TakeDmgMP calls among `calls`, as (victim view, damage, head flag, gun, attacker view).
    struct Damage {
        std::int32_t victim, damage, gun, attacker;
        bool head;
    };
    static std::vector<Damage> Damages(const std::vector<Told>& calls) {
        std::vector<Damage> d;
        for (const Told& t : calls) {
            if (t.method != "TakeDmgMP" || t.args.size() < 5) continue;
            d.push_back({t.view, std::get<std::int32_t>(t.args[0]), std::get<std::int32_t>(t.args[3]),
                         std::get<std::int32_t>(t.args[1]), std::get<bool>(t.args[4])});
        }
        return d;
    }

    MatchBed bed;
    GameThread* g[3] = {};
    std::int32_t view[3] = {};
    std::int32_t ann = 0;  // Ann's actor
    std::mutex mutex;
    std::vector<Told> told;
};

// ---- the hit table ----

struct RouteCase {
    const char* name;
    const char* tag;     // of the struck collider
    const char* object;  // its object's name
    int gun;
    Color blink;         // kUnblinked: none
    std::vector<std::string> relay;  // what Bob is told
    bool hitEffect;      // the hit particles played at the point
    const char* receiver;  // the route row's probe that takes the hit (empty: none)
};

const std::vector<std::string> kNone{}, kShot{"ShootRPC"}, kHit{"ShootHitRPC"};

const RouteCase kRoutes[] = {
    {"npcLimb", "NPC", "Limb", kRifle, kRed, kNone, false, "npc"},
    {"wheel", "Wheel", "Tyre", kRifle, kRed, kHit, true, "wheel"},
    {"looseProp", "Phzx", "Crate", kRifle, kUnblinked, kHit, true, ""},
    {"interactable", "Act", "Jukebox", kRifle, kGreen, kNone, false, "act"},
    {"carDoorWithoutACar", "CDoor", "Door Zone", kRifle, kOrange, kHit, true, ""},
    {"helicopterBody", "Untagged", "HeliBody", kRifle, kOrange, kHit, true, "heli"},
    {"helicopterPilot", "Untagged", "Pilot", kRifle, kRed, kHit, true, "pilot"},
    // Tags are tried before the names below them, whatever the name.
    {"npcNamedPilot", "NPC", "Pilot", kRifle, kRed, kNone, false, "npc"},
    {"interactableNamedHeliBody", "Act", "HeliBody", kRifle, kGreen, kNone, false, "act"},
    // Rows the single-player gun has and a match has not: surfaces.
    {"personIsASurface", "PPL", "Man", kRifle, kUnblinked, kHit, true, ""},
    {"policeDriverIsASurface", "Untagged", "PDriver", kRifle, kUnblinked, kHit, true, ""},
    {"wall", "Untagged", "Wall", kRifle, kUnblinked, kHit, true, ""},
    // A throwable's ray: the row's effect and blink, and always a plain shot.
    {"grenadeOnAWheel", "Wheel", "Tyre", kGrenade, kRed, kShot, false, "wheel"},
    {"grenadeOnAWall", "Untagged", "Wall", kGrenade, kUnblinked, kShot, false, ""},
};

TEST_F(ShooterHitsRoad, eachRowBlinksRelaysAndReachesItsReceiver) {
    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(c.name);
        const Vector3 at{3.f, 40.f, 7.f};
        const std::string took = g[kAnn]->Run([&] {
            // Probes on the rows whose receivers the map may hold; each says it took the hit.
            auto seen = std::make_shared<std::string>();
            HitRoutes& routes = HitRoutes::Get();
            const std::pair<HitKey, const char*> probes[] = {
                {HitKey::Tag("NPC"), "npc"},          {HitKey::Tag("Wheel"), "wheel"},
                {HitKey::Tag("Act"), "act"},          {HitKey::Name("HeliBody"), "heli"},
                {HitKey::Name("Pilot"), "pilot"},     {HitKey::Tag("PPL"), "person"},
                {HitKey::Name("PDriver"), "driver"},
            };
            for (const auto& [key, name] : probes) {
                routes.Receive(HitSource::Gun, key, "probe", [seen, n = std::string(name)](const Hit&) {
                    *seen = n;
                    return true;
                });
            }
            // Two levels up, where the pilot's helicopter sits.
            GameObject* top = GameObject::Create("Fixture");
            GameObject* parent = GameObject::Create("Fixture Part");
            parent->transform()->SetParent(top->transform(), false);
            GameObject* go = GameObject::Create(c.object);
            go->transform()->SetParent(parent->transform(), false);
            go->SetTag(c.tag);
            auto* box = go->AddComponent<BoxCollider>();
            Hold(c.gun);
            ResetDot();
            MPFxManager* fx = MPFxManager::Instance();
            ParticleSystem* ps = fx ? fx->hitPs.get() : nullptr;
            if (!ps) {
                ADD_FAILURE() << "the match has no hit particles";
                return std::string();
            }
            ps->transform()->SetPosition(Vector3::zero);
            Shooter()->HandleHit(HitOn(*box, at));
            EXPECT_TRUE(Same(Dot(), c.blink)) << Dot().r << " " << Dot().g << " " << Dot().b;
            EXPECT_EQ(Vector3::Distance(ps->transform()->position(), at) < 1e-3f, c.hitEffect);
            for (const auto& p : probes) routes.Forget(HitSource::Gun, p.first, "probe");
            Object::Destroy(top);
            return *seen;
        });
        EXPECT_EQ(took, c.receiver);
        const std::vector<Told> calls = Taken();
        EXPECT_EQ(Methods(calls), c.relay);
        if (c.relay == kHit && !calls.empty()) {
            // The point, the normal (up) as the turn of the forward axis onto it, the gun.
            const Told& t = calls.front();
            ASSERT_EQ(t.args.size(), 3u);
            EXPECT_EQ(t.view, view[kAnn]);
            EXPECT_LT(Vector3::Distance(std::get<Vector3>(t.args[0]), at), 1e-3f);
            const Vector3 e = std::get<Vector3>(t.args[1]);
            EXPECT_NEAR(e.x, 270.f, 1e-2f);
            EXPECT_EQ(std::get<std::int32_t>(t.args[2]), c.gun);
        }
    }
}

TEST_F(ShooterHitsRoad, aLoosePropWithoutABodyGainsOneAndFliesOffAtAFifthOfThePush) {
    const bool ok = g[kAnn]->Run([] {
        GameObject* go = GameObject::Create("Crate");
        go->SetTag("Phzx");
        go->transform()->SetPosition({0.f, 60.f, 0.f});
        auto* box = go->AddComponent<BoxCollider>();
        Hold(kRifle);
        MPShooter* s = Shooter();
        s->HandleHit(HitOn(*box, {0.f, 60.f, 0.f}));
        const Rigidbody* body = go->GetComponent<Rigidbody>();
        EXPECT_NE(body, nullptr);
        if (!body) return false;
        const Vector3 expected = s->transform()->forward() * (static_cast<float>(s->GunAt(kRifle)->damageForce) / 5.f);
        EXPECT_LT(Vector3::Distance(body->velocity(), expected), 1e-3f);
        Object::Destroy(go);
        return true;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Methods(Taken()), kHit);
}

// ---- player hits ----

TEST_F(ShooterHitsRoad, bodyAndHeadHitsSendTheFalloffDamageAndAboveTheLimitOnlyTheHeadGoes) {
    enum Limit { kAtTheRoundTrip, kBelowIt, kNone };  // max_ping against Ann's round trip
    struct Shot {
        bool head;
        bool lagComp;
        Limit limit;
        bool sent;
    };
    const Shot shots[] = {
        {false, false, kBelowIt, true}, {true, false, kBelowIt, true},      // no lag compensation
        {false, true, kAtTheRoundTrip, true}, {true, true, kAtTheRoundTrip, true},  // within the limit
        {false, true, kBelowIt, false}, {true, true, kBelowIt, true},       // above it: only the head
        {false, true, kNone, true},  // a configuration without a limit (0) counts every hit
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(std::string(s.head ? "head" : "body") + (s.lagComp ? " lag comp" : "") + " limit " +
                     std::to_string(static_cast<int>(s.limit)));
        const int falloff = g[kAnn]->Run([&] {
            ResetDot();
            MPShooter* sh = Shooter();
            Hold(kRifle);
            const int rtt = NetworkClient::Get().GetPing();
            EXPECT_GT(rtt, 1) << "the bed's round trip is a frame";
            sh->use_lag_comp = s.lagComp;
            sh->max_ping = s.limit == kAtTheRoundTrip ? rtt : s.limit == kBelowIt ? rtt - 1 : 0;
            MPPlayerController* bob = CopyOf(view[kBob]);
            Collider* c = bob ? Tagged(*bob, s.head ? "Head" : "OnlinePlayer") : nullptr;
            EXPECT_NE(c, nullptr);
            if (!c) return -1;
            sh->HandleHit(HitOn(*c, c->transform()->position()));
            EXPECT_TRUE(Same(Dot(), s.head ? kRed : Color::white));
            return sh->GunAt(kRifle)->GetDamageOverDistance(c->transform()->position());
        });
        ASSERT_GT(falloff, 0);
        const std::vector<Told> calls = Taken();
        const std::vector<Damage> d = Damages(calls);
        // The others always see a plain shot.
        int shots = 0;
        for (const Told& t : calls) shots += t.method == "ShootRPC";
        EXPECT_EQ(shots, 1);
        ASSERT_EQ(d.size(), s.sent ? 1u : 0u);
        if (!s.sent) continue;
        EXPECT_EQ(d[0].victim, view[kBob]);
        EXPECT_EQ(d[0].attacker, view[kAnn]);
        EXPECT_EQ(d[0].damage, s.head ? 2 * falloff : falloff);
        EXPECT_EQ(d[0].head, s.head);
        EXPECT_EQ(d[0].gun, kRifle);
    }
}

TEST_F(ShooterHitsRoad, theSlapTakesTheNearerOfTwoPlayersDoublesForTheHeadAndIsAlwaysAHeadShot) {
    // Each player is moved so that one of his parts (the body's object stands at his feet, in
    // its capsule; the head's in its sphere) lies at an offset from the hand.
    struct Swing {
        const char* name;
        bool bobByHead;   // Bob placed by his head, else by his body
        Vector3 bobFrom;  // that part's offset from the hand
        Vector3 cidFrom;  // Cid's body's offset from the hand
        Who victim;
        bool doubled;
        bool bobUnseen = false;  // Bob's colliders on the layer queries leave out
    };
    const Swing swings[] = {
        // Cid's capsule reaches the hand too, but his body stands farther off.
        {"bobsBodyIsNearer", false, {0.1f, -0.5f, 0.f}, {0.6f, -0.5f, 0.f}, kBob, false},
        // Bob's body reaches the hand from 1.6 m below; his head is at the hand.
        {"bobsHeadIsNearer", true, {0.02f, 0.f, 0.f}, {0.6f, -0.5f, 0.f}, kBob, true},
        {"cidsBodyIsNearer", false, {0.1f, -0.5f, 0.f}, {0.05f, -0.3f, 0.25f}, kCid, false},
        // Bob stands nearer, but on the layer rays and queries ignore.
        {"bobIsOnTheIgnoredLayer", false, {0.1f, -0.5f, 0.f}, {0.6f, -0.5f, 0.f}, kCid, false, true},
    };
    for (const Swing& w : swings) {
        SCOPED_TRACE(w.name);
        const int damage = g[kAnn]->Run([&] {
            Hold(kSlap);
            MPWeapon* slap = Shooter()->GunAt(kSlap);
            Transform* hand = slap->fakeGrenade.get();
            EXPECT_NE(hand, nullptr);
            if (!hand) return -1;
            const Vector3 at{20.f, 80.f, 20.f};  // well clear of the map and of Ann
            hand->SetPosition(at);
            MPPlayerController* bob = CopyOf(view[kBob]);
            MPPlayerController* cid = CopyOf(view[kCid]);
            EXPECT_TRUE(bob && cid);
            if (!bob || !cid) return -1;
            auto place = [](MPPlayerController& p, const char* part, Vector3 where) {
                const Transform* t = Tagged(p, part)->transform();
                p.transform()->SetPosition(p.transform()->position() + (where - t->position()));
            };
            place(*bob, w.bobByHead ? "Head" : "OnlinePlayer", at + w.bobFrom);
            place(*cid, "OnlinePlayer", at + w.cidFrom);
            std::vector<std::pair<GameObject*, int>> layers;
            if (w.bobUnseen) {
                for (Collider* c : bob->GetComponentsInChildren<Collider>(true)) {
                    layers.emplace_back(c->gameObject(), c->gameObject()->layer());
                    c->gameObject()->SetLayer(Physics::kIgnoreRaycastLayer);
                }
            }
            ResetDot();
            Shooter()->DoSphereCastDamage();
            for (auto [o, l] : layers) o->SetLayer(l);
            EXPECT_TRUE(Same(Dot(), kRed));
            return slap->gunDamage;
        });
        ASSERT_GT(damage, 0);
        const std::vector<Told> calls = Taken();
        const std::vector<Damage> d = Damages(calls);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].victim, view[w.victim]);
        EXPECT_EQ(d[0].damage, w.doubled ? 2 * damage : damage);
        EXPECT_TRUE(d[0].head);
        EXPECT_EQ(d[0].gun, kSlap);
        EXPECT_EQ(d[0].attacker, view[kAnn]);
    }
}

}  // namespace
