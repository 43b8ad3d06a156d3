// Explosions and the podium end to end on the bed: three clients in one team match on Noob
// Town, the lone member of one side (the thrower) against the pair on the other.
// - He throws a grenade through his gun (grenade rig in hand, fire button) between the two
//   by a garden fence: the damage his client works out for each of them reaches that
//   player's own client, whose health drops by exactly that much, and each amount is the
//   blast's table for the distance; every client hears the blast and shows its fire where it
//   went off (the others because they were told), and only the thrower's world loses the
//   panels by it.
// - His rocket hits a shop wall beside the second of them: rocket damage (gun 13) in a
//   radius of 5 finishes him, and every kill feed shows the rocket.
// - His boogie bomb catches the first: he dances on his own client and on every copy, and
//   nobody is hurt.
// - The round runs out: every client shows the podium with the thrower in his costume, the
//   title of victory or defeat for its own side, his name tag blue for his side and red for
//   the others; every client but his leaves its own body standing where the player stood;
//   the podium's fireworks go off one by one, each where its point is.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/online/MatchRoad.h"
#include "content/online/MatchWorld.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/match/WinnerManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"
#include "player/Rocket.h"
#include "shared/Costume.h"
#include "shared/VrelTemplate.h"

using namespace match_bed;
using namespace match_road;

namespace {

constexpr int kGrenade = 2, kLauncher = 10, kBoogie = 14;  // the template's rigs
constexpr int kGrenadeGun = 2, kRocketGun = 13;            // gun ids the blasts send
constexpr float kGrenadeRadius = 10.f, kRocketRadius = 5.f;
constexpr int kRoundSeconds = 45;  // the blasts are over some 25 s after the countdown starts

// Town-local spots (Main Street runs west to east; the houses' garden fence stands along
// z = 8.6 from x = -9 to 3.5, the shops' fronts along z = 9 east of the side road).
// The grenade: the thrower looks north up the side of the street at the fence, the two
// stand by it 3.5 m either side of his line.
const Vector3 kThrowFrom{-3.f, 0.f, -3.5f}, kLeftOfLine{-6.5f, 0.f, 6.f}, kRightOfLine{0.5f, 0.f, 6.f};
// The rocket: the victim by the second shop's front, the shooter across the street.
const Vector3 kByTheShop{35.f, 0.f, 7.2f}, kAcrossTheStreet{33.5f, 0.f, -4.f};
// The boogie bomb: the dancer where the throw comes down; nobody else within its reach.
const Vector3 kDanceSpot{-3.f, 0.f, 5.5f}, kFarAway{40.f, 0.f, -2.f};

const Costume kLooks[] = {{1, 2, 3, 1, 1, 4, 5, 6}, {2, 1, 1, 0, 2, 7, 8, 9}, {3, 3, 2, 2, 3, 10, 11, 0}};
const Color kBlue{0.f, 0.f, 1.f, 1.f}, kRed{1.f, 0.f, 0.f, 1.f};

// ---- on a client's thread ----

// The street or pavement under a town-local spot, found from just above it (not from the
// shops' awnings and signs).
Vector3 Floor(Vector3 local) {
    const Vector3 at = MatchWorld::MapCentre(kNoobTown) + local;
    if (auto hit = Physics::Raycast(at + Vector3(0.f, 1.f, 0.f), Vector3::down, 3.f)) return hit->point;
    return at;
}
// The local player, through the director: his object is switched off on the podium.
MPPlayerController* Me() { return Director().playerAvatar.get(); }
MPShooter* Shooter() { return Me() ? Me()->GetShooter() : nullptr; }
std::string Nick() { return NetworkClient::Get().NickName(); }
std::int32_t ViewOf(const MPPlayerController* c) {
    const NetworkView* v = c ? c->networkView() : nullptr;
    return v ? v->ViewID() : 0;
}

// Puts `g`'s own player on the town spot, turned to `yaw`, looking level.
void Put(GameThread& g, Vector3 spot, float yaw) {
    g.Run([spot, yaw] {
        Me()->transform()->SetPositionAndRotation(Floor(spot), Quaternion::Euler(0.f, yaw, 0.f));
        Me()->look->SetPitchYaw(0.f, yaw);
        return 0;
    });
}
// Gun `id` in hand, as a rental unlocks it.
bool Draw(int id) {
    MPShooter* s = Shooter();
    MPWeapon* gun = s ? s->GunAt(id) : nullptr;
    if (!gun) return false;
    gun->IsLocked = false;
    s->SwitchWeaponDirectly(id);
    return true;
}
// The view from this client's gun turned onto `at` (world).
void LookAt(Vector3 at) {
    const Vector3 to = at - Shooter()->transform()->position();
    Me()->look->SetPitchYaw(-std::asin(to.y / to.magnitude()) * Mathf::Rad2Deg, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
}
void Fire(bool down) { Hud().fireButton->pressed = down; }
int Loaded() {
    const MPWeapon* gun = Shooter() ? Shooter()->CurrentGun.get() : nullptr;
    return gun ? gun->loadedBullets : -1;
}

// The blast's fire shown within half a metre of `pos`: the bank's shared effect, or the copy
// a second blast gets while it is busy.
bool FireShownAt(Vector3 pos) {
    const MPFxManager* fx = MPFxManager::Instance();
    const ParticleSystem* shared = fx ? fx->explosionPs.get() : nullptr;
    if (!shared) return false;
    const std::string name = shared->gameObject()->name();
    for (ParticleSystem* ps : Object::FindObjectsOfType<ParticleSystem>()) {
        if (ps->gameObject()->name().rfind(name, 0) != 0 || !ps->isPlaying()) continue;
        if (Vector3::Distance(ps->transform()->position(), pos) < 0.5f) return true;
    }
    return false;
}
// The fence panels by `pos`: how many there are, how many are down.
struct Panels {
    int near = 0, down = 0;
};
Panels PanelsBy(Vector3 pos, float reach) {
    Panels p;
    for (Collider* c : Object::FindObjectsOfType<Collider>(true)) {
        Transform* panel = c->transform()->parent();
        if (!c->CompareTag("Fence") || !panel) continue;
        if (Vector3::Distance(c->transform()->position(), pos) > reach) continue;
        ++p.near;
        p.down += !panel->gameObject()->activeSelf();
    }
    return p;
}
// Whether this client shows `nickname` dancing: his own client by the dance camera, the
// others by their copy's dance.
bool ShowsDancing(const std::string& nickname) {
    if (Nick() == nickname) return Me()->IsDancing();
    const MPPlayerController* c = CopyOf(nickname);
    const Animator* body = c ? c->avatarAnim.get() : nullptr;
    return body && body->GetInteger("DanceId") == 2;
}
WinnerManager* Podium() {
    auto all = Object::FindObjectsOfType<WinnerManager>(true);
    return all.empty() ? nullptr : all.front();
}
std::string TextOf(const Ref<Text>& t) { return t ? t->text() : std::string("<none>"); }

// Damage and blasts as the room server passed them on.
using Told = CallLog::Call;
template <class T>
T Arg(const Told& t, std::size_t i) {
    const T* v = i < t.args.size() ? std::get_if<T>(&t.args[i]) : nullptr;
    return v ? *v : T{};
}
// What a blast of `radius` does to a remote player whose collider is `d` metres off, clear
// and behind cover.
int Clear(float d, float radius) { return static_cast<int>(10.f + (radius - d) / radius * 100.f); }

// One player of the room on the test's side.
struct Player {
    GameThread* g = nullptr;
    std::string name;
    std::int32_t actor = 0, view = 0;
    int team = 0;
    Costume looks;
    std::shared_ptr<AudioClip> blastSound;  // this client's grenade sound, a marker clip
};

class BlastsToPodiumRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        bed.room().SetMessageFilter(told_.Filter());
    }
    void TearDown() override { bed.StopDropping(); }

    std::vector<Told> Calls(const std::string& method, std::int32_t to = 0, std::int32_t sender = 0) {
        return told_.Of(method, to, sender);
    }
    // Frames until `pred` holds on `g` (false: not within `limit` seconds).
    bool Within(GameThread& g, const std::function<bool()>& pred, float limit) {
        const int frames = static_cast<int>(std::lround(limit / bed.frameSeconds()));
        for (int i = 0; i <= frames; ++i) {
            if (g.Run(pred)) return true;
            if (!bed.Frame()) return false;
        }
        return false;
    }
    // Holds the fire button until the rig in hand has let its item go.
    bool Throw(Player& p) {
        const int before = p.g->Run(Loaded);
        p.g->Run([] {
            Fire(true);
            return 0;
        });
        const bool gone = Within(*p.g, [before] { return Loaded() < before; }, 2.5f);
        p.g->Run([] {
            Fire(false);
            return 0;
        });
        return gone;
    }
    int Health(const Player& p) {
        return p.g->Run([] { return static_cast<int>(std::lround(Me()->health)); });
    }

    Player Join(const char* name, const Costume& looks) {
        Player p;
        p.name = name;
        p.looks = looks;
        p.g = bed.Connect(name);
        EXPECT_TRUE(p.g) << name;
        if (!p.g) return p;
        MatchBed::Pick(*p.g, kNoobTown, LumoManager::kTeamDeathMatch);
        p.g->Run([looks] {
            Lumo().mapInfos[kNoobTown].matchTime = kRoundSeconds;
            *ProgressManager::Instance()->myCostume = looks;
            return 0;
        });
        EXPECT_TRUE(players.empty() ? MatchBed::Create(*p.g) : MatchBed::Join(*p.g)) << name;
        p.actor = MatchBed::ActorOf(*p.g);
        return p;
    }
    // Everyone in, with a team and a copy of everyone; the round started and the spawn
    // protection of its start run out; each player's view id and team known.
    void Meet() {
        int i = 0;
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            players.push_back(Join(name, kLooks[i++]));
            ASSERT_TRUE(players.back().g);
        }
        for (Player& p : players) {
            ASSERT_TRUE(p.g->WaitFor([] { return Copies<MPPlayerController>() == 3 && Director().localTeam_Id != 0; },
                                     900))
                << p.name;
        }
        players[0].g->Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
        for (Player& p : players) ASSERT_TRUE(p.g->WaitFor([] { return Director().gameStarted; }, 900)) << p.name;
        ASSERT_TRUE(bed.Seconds(5.0));
        for (Player& p : players) {
            p.view = p.g->Run([] { return ViewOf(Me()); });
            p.team = p.g->Run([] { return Director().localTeam_Id; });
            // A marker clip for the blast's sound: it sounds while a voice holds it.
            p.blastSound = AudioClip::Create("test blast", 3000, 1, 1000);
            p.g->Run([clip = p.blastSound] {
                MPAudioManager::Instance()->grenadeSound = clip;
                return 0;
            });
        }
        // Three players split two to one: the lone one throws at the other two.
        for (Player& p : players) {
            int mates = 0;
            for (const Player& q : players) mates += q.team == p.team;
            if (mates == 1) thrower = &p;
        }
        ASSERT_NE(thrower, nullptr) << "a side of one";
        for (Player& p : players) {
            if (&p != thrower) (first ? second : first) = &p;
        }
    }

    MatchBed bed;
    std::vector<Player> players;
    Player* thrower = nullptr;
    Player* first = nullptr;   // stands left of the grenade's line, dances later
    Player* second = nullptr;  // right of it, then by the shop wall

private:
    CallLog told_;
};

TEST_F(BlastsToPodiumRoad, aGrenadeARocketAndABoogieBombThenTheRoundEndsOnThePodiumEverywhere) {
    Meet();
    Player& t = *thrower;
    Player& b = *first;
    Player& c = *second;

    // ---- the grenade, thrown between the two by the fence ----
    Put(*t.g, kThrowFrom, 0.f);
    Put(*b.g, kLeftOfLine, 180.f);
    Put(*c.g, kRightOfLine, 180.f);
    ASSERT_TRUE(t.g->Run([] { return Draw(kGrenade); }));
    ASSERT_TRUE(bed.Seconds(1.5));  // drawn, and every copy streamed to its spot
    ASSERT_EQ(Health(b), 100);
    ASSERT_EQ(Health(c), 100);
    std::map<std::string, long> soundHeld;
    for (const Player& p : players) soundHeld[p.name] = p.blastSound.use_count();
    const int shownBefore = b.g->CountLogged("grenade of " + t.name + " went off");
    ASSERT_TRUE(Throw(t)) << "the grenade never left his hand";
    ASSERT_TRUE(Within(*b.g, [&] { return b.g->CountLogged("grenade of " + t.name + " went off") > shownBefore; }, 5.f))
        << "the others were never told of the blast";
    ASSERT_TRUE(bed.Frames(2));

    const std::vector<Told> told = Calls("NetworkExplosion", b.actor, t.actor);
    ASSERT_EQ(told.size(), 1u);
    const Vector3 blast = Arg<Vector3>(told[0], 0);
    for (Player* victim : {&b, &c}) {
        int dealt = 0;
        for (const Told& d : Calls("TakeDmgMP", victim->actor, t.actor)) {
            if (d.view != victim->view) continue;
            const int damage = Arg<std::int32_t>(d, 0);
            const float off = Vector3::Distance(blast, Arg<Vector3>(d, 2));
            const int full = Clear(off, kGrenadeRadius);
            EXPECT_TRUE(damage == full || damage == full / 2) << victim->name << " got " << damage << " at " << off << " m";
            EXPECT_GT(damage, 0);
            EXPECT_EQ(Arg<std::int32_t>(d, 3), kGrenadeGun);
            dealt += damage;
        }
        EXPECT_GT(dealt, 0) << victim->name << " was not hurt";
        EXPECT_EQ(100 - Health(*victim), dealt) << victim->name << "'s own client takes what the thrower's sent";
    }
    for (const Player& p : players) {
        EXPECT_GT(p.blastSound.use_count(), soundHeld[p.name]) << p.name << " hears the blast";
        EXPECT_TRUE(p.g->Run([blast] { return FireShownAt(blast); })) << p.name << " sees it";
        const Panels panels = p.g->Run([blast] { return PanelsBy(blast, kGrenadeRadius); });
        EXPECT_GT(panels.near, 0) << p.name << ": the blast went off by the fence";
        if (&p == &t) {
            EXPECT_GT(panels.down, 0) << "the thrower's world loses the panels by it";
        } else {
            EXPECT_EQ(panels.down, 0) << p.name << "'s world keeps its fence";
        }
    }

    // ---- the rocket, at the shop wall beside the second ----
    Put(*c.g, kByTheShop, 180.f);
    Put(*t.g, kAcrossTheStreet, 0.f);
    ASSERT_TRUE(t.g->Run([] { return Draw(kLauncher); }));
    ASSERT_TRUE(bed.Seconds(1.5));
    // The wall north of him, and a point on it 1.5 m west: the rocket's mark.
    const Vector3 mark = c.g->Run([] {
        // From just clear of his own body.
        const Vector3 at = Floor(kByTheShop) + Vector3(0.f, 1.2f, 0.6f);
        const auto hit = Physics::Raycast(at, Vector3::forward, 4.f);
        return hit ? hit->point + Vector3(-1.5f, 0.f, -0.05f) : Vector3::zero;
    });
    ASSERT_NE(mark, Vector3::zero) << "no shop wall by the spot";
    const int hpBefore = Health(c);
    ASSERT_LT(hpBefore, 100);
    t.g->Run([mark] {
        LookAt(mark);
        Fire(true);
        return 0;
    });
    ASSERT_TRUE(bed.Frame());
    t.g->Run([] {
        Fire(false);
        return 0;
    });
    ASSERT_TRUE(Within(*c.g, [] { return !Me()->IsAlive; }, 3.f)) << "the rocket did not finish him";
    ASSERT_TRUE(bed.Frames(3));
    int rocketDamage = 0;
    for (const Told& d : Calls("TakeDmgMP", c.actor, t.actor)) {
        if (d.view != c.view || Arg<std::int32_t>(d, 3) != kRocketGun) continue;
        const Vector3 hit = Arg<Vector3>(d, 2);
        const int damage = Arg<std::int32_t>(d, 0);
        EXPECT_LT(Vector3::Distance(hit, mark), kRocketRadius + 1.f);
        const Vector3 at = Arg<Vector3>(Calls("NetworkExplosion", c.actor, t.actor).back(), 0);
        const int full = Clear(Vector3::Distance(at, hit), kRocketRadius);
        EXPECT_TRUE(damage == full || damage == full / 2) << "rocket damage " << damage;
        rocketDamage += damage;
    }
    EXPECT_GE(rocketDamage, hpBefore) << "rocket damage took what he had left";
    for (const Player& p : players) {
        EXPECT_EQ(p.g->Run(FeedRows), Rows{t.name + " [gun 13] " + c.name}) << p.name;
        EXPECT_TRUE(p.g->Run([] { return Object::FindObjectsOfType<Rocket>().empty(); })) << p.name << ": rocket gone";
        EXPECT_EQ(p.g->Run([tt = t.team] { return tt == 1 ? Director().score_team_1 : Director().score_team_2; }), 1)
            << p.name;
    }
    // He comes back once the countdown lets him, and waits far off.
    ASSERT_TRUE(c.g->WaitFor([] { return Hud().RespawnButton()->IsInteractable(); }, 900));
    c.g->Run([] {
        Hud().RespawnButton()->Press();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    ASSERT_TRUE(c.g->Run([] { return Me()->IsAlive; }));
    Put(*c.g, kFarAway, 270.f);

    // ---- the boogie bomb, on the first ----
    Put(*b.g, kDanceSpot, 180.f);
    Put(*t.g, kThrowFrom, 0.f);
    ASSERT_TRUE(t.g->Run([] { return Draw(kBoogie); }));
    ASSERT_TRUE(bed.Seconds(1.5));
    // The throw's own ray may hit him with the rig's damage (gun 14); the blast's damage would
    // come as gun 2.
    const auto blastDamage = [&] {
        int n = 0;
        for (const Told& d : Calls("TakeDmgMP", 0, t.actor)) n += Arg<std::int32_t>(d, 3) == kGrenadeGun;
        return n;
    };
    const int hurtBefore = blastDamage();
    std::map<std::string, int> dancesSeen;
    for (const Player& p : players) dancesSeen[p.name] = p.g->CountLogged("dance 2 of " + b.name);
    const int rainbowsBefore = c.g->CountLogged("boogie bomb of " + t.name + " went off");
    ASSERT_TRUE(Throw(t)) << "the boogie bomb never left his hand";
    ASSERT_TRUE(Within(*b.g, [] { return Me()->IsDancing(); }, 4.f)) << "the bomb never caught him";
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_EQ(Calls("DanceToBoogieNade", b.actor, t.actor).size(), 1u) << "one call to the one caught";
    for (const Player& p : players) {
        EXPECT_TRUE(p.g->Run([n = b.name] { return ShowsDancing(n); })) << p.name << " shows him dancing";
        EXPECT_FALSE(p.g->Run([n = t.name] { return ShowsDancing(n); })) << p.name << ": the thrower stayed out of it";
        if (&p != &b) EXPECT_GT(p.g->CountLogged("dance 2 of " + b.name), dancesSeen[p.name]) << p.name;
    }
    EXPECT_GT(c.g->CountLogged("boogie bomb of " + t.name + " went off"), rainbowsBefore);
    EXPECT_EQ(blastDamage(), hurtBefore) << "a boogie bomb's blast hurts nobody";

    // ---- the round runs out: the podium ----
    Put(*b.g, kLeftOfLine, 180.f);
    ASSERT_TRUE(bed.Seconds(1.0));
    std::map<std::string, Vector3> stood;
    for (const Player& p : players) stood[p.name] = p.g->Run([] { return Me()->transform()->position(); });
    for (const Player& p : players) {
        ASSERT_TRUE(p.g->WaitFor([] { return Director().gameEnded; }, 60 * (kRoundSeconds + 20))) << p.name;
    }
    ASSERT_TRUE(bed.Frames(2));
    for (const Player& p : players) {
        const bool won = p.team == t.team;
        EXPECT_TRUE(p.g->Logged(won ? "We won: True" : "We won: False")) << p.name;
        struct Shown {
            bool podium = false, figure = false, tag = false, dressed = false, secondFigure = true;
            int figures = -1;
            std::string title, tagText;
            Color tagColour;
        };
        const Shown s = p.g->Run([looks = t.looks] {
            Shown out;
            WinnerManager* w = Podium();
            if (!w) return out;
            out.podium = w->gameObject()->activeInHierarchy();
            out.figures = w->playerC;
            out.title = TextOf(w->winnerName);
            Transform* fig = w->players.empty() ? nullptr : w->players[0].get();
            if (!fig || fig->childCount() < 3) return out;
            out.figure = fig->gameObject()->activeSelf();
            out.secondFigure = w->players.size() > 1 && w->players[1] && w->players[1]->gameObject()->activeSelf();
            Transform* tag = fig->GetChild(2);
            out.tag = tag->gameObject()->activeSelf();
            if (const Text* text = tag->childCount() ? tag->GetChild(0)->gameObject()->GetComponent<Text>() : nullptr) {
                out.tagText = text->text();
                out.tagColour = text->color();
            }
            const VrelTemplate* kit = w->vrelTemplate.get();
            SkinnedMeshRenderer* body = fig->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
            if (!kit || !body || body->materials().size() < 4) return out;
            const std::vector<Material*> m = body->materials();
            const auto at = [](const auto& list, int i) {
                return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
            };
            out.dressed = m[0]->mainTexture() == at(kit->skins, looks.skinId) &&
                          m[1]->mainTexture() == at(kit->clothes, looks.shirtId) &&
                          m[2]->mainTexture() == at(kit->clothes, looks.pantId) &&
                          m[3]->mainTexture() == at(kit->clothes, looks.shoesId);
            return out;
        });
        EXPECT_TRUE(s.podium) << p.name;
        EXPECT_EQ(s.figures, 1) << p.name << ": his side has one member";
        EXPECT_TRUE(s.figure) << p.name;
        EXPECT_FALSE(s.secondFigure) << p.name;
        EXPECT_TRUE(s.dressed) << p.name << ": the figure wears the winner's costume";
        EXPECT_EQ(s.title, won ? "GG Victory" : "Mission Failed! We'll get'em next time!") << p.name;
        EXPECT_TRUE(s.tag) << p.name;
        EXPECT_EQ(s.tagText, t.name) << p.name;
        EXPECT_EQ(s.tagColour, won ? kBlue : kRed) << p.name;

        // His own body: left standing where he stood unless he is the winner.
        struct Body {
            bool shown = false, detached = false;
            Vector3 at;
        };
        const Body body = p.g->Run([] {
            Body out;
            const Transform* avatar = Me() ? Me()->avatar.get() : nullptr;
            if (!avatar) return out;
            out.shown = avatar->gameObject()->activeInHierarchy();
            out.detached = avatar->parent() == nullptr;
            out.at = avatar->position();
            return out;
        });
        if (&p == &t) {
            EXPECT_FALSE(body.detached) << "the winner's body goes with his player";
        } else {
            EXPECT_TRUE(body.shown && body.detached) << p.name;
            const Vector3 was = stood[p.name];
            EXPECT_LT(Vector3::Distance(Vector3(body.at.x, 0.f, body.at.z), Vector3(was.x, 0.f, was.z)), 0.3f) << p.name;
        }
    }

    // ---- the fireworks: the first a second after the podium shows, then one by one ----
    const int points = t.g->Run([] { return Podium() ? static_cast<int>(Podium()->bombPos.size()) : 0; });
    ASSERT_GT(points, 0);
    for (const Player& p : players) EXPECT_EQ(p.g->Run([] { return Podium()->explosionId; }), 0) << p.name;
    std::map<std::string, int> seen;
    const int frames = static_cast<int>(std::lround((1.f + 1.5f * static_cast<float>(points) + 0.5f) / bed.frameSeconds()));
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(bed.Frame());
        for (const Player& p : players) {
            const auto [fired, shown] = p.g->Run([&seen, name = p.name] {
                const WinnerManager* w = Podium();
                const int now = w->explosionId;
                bool ok = true;
                for (int k = seen[name]; k < now; ++k) {
                    const Transform* at = w->bombPos[static_cast<std::size_t>(k)].get();
                    ok = ok && at && FireShownAt(at->position());
                }
                return std::pair{now, ok};
            });
            if (fired > seen[p.name]) {
                EXPECT_TRUE(shown) << p.name << ": firework " << fired << " where its point is";
                // The podium came up a few frames before this loop began.
                if (seen[p.name] == 0) EXPECT_GE(static_cast<float>(i + 1) * bed.frameSeconds(), 0.9f) << p.name;
                seen[p.name] = fired;
            }
        }
    }
    for (const Player& p : players) EXPECT_EQ(seen[p.name], points) << p.name << ": each point fires once";
}

}  // namespace
