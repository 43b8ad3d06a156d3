// The networked player across clients of one room: what the owner's copy and the remote
// copies keep of the template, the name tag and minimap marker, the map's offsets, the
// player records' attached objects, the gun hand-off to newcomers, following the owner's
// position, and everything a leaver takes with him.

#include <gtest/gtest.h>

#include "content/online/MatchHud.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/Blinker.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/QuoteList.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/AvatarIk.h"
#include "online/player/DanceCam.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "player/FirstPersonController.h"
#include "player/Grabber.h"
#include "player/Look.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "platform/multiplayer/NetworkView.h"
#include "support/EngineFixture.h"

using namespace match_bed;

namespace {

constexpr int kParkour = 2;  // six players, markers at half size, no minimap offset

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPUIManager& Hud() { return *MPUIManager::Instance(); }
MPPlayerController* Mine() { return Own<MPPlayerController>(); }

// This client's copy of the player named `nickname`, or null.
MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
std::vector<std::string> CopyNames() {
    std::vector<std::string> names;
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) names.push_back(c->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
}
// Minimap markers under the HUD's map, by name.
std::vector<std::string> Markers() {
    std::vector<std::string> names;
    if (Transform* map = Hud().miniMap ? Hud().miniMap->transform() : nullptr) {
        for (Transform* t : map->children()) {
            if (t->gameObject()->name() != MatchHud::kMapPictures) names.push_back(t->gameObject()->name());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}
std::vector<std::string> OtherPlayers() {
    std::vector<std::string> names;
    for (const Ref<Transform>& t : Director().otherPlayers) names.push_back(t ? t->gameObject()->name() : "(gone)");
    std::sort(names.begin(), names.end());
    return names;
}
// Audio listeners that hear: enabled, on an active object.
int HearingListeners() {
    int n = 0;
    for (AudioListener* l : Object::FindObjectsOfType<AudioListener>()) {
        if (l->enabled() && l->gameObject()->activeInHierarchy()) ++n;
    }
    return n;
}
bool Active(const Ref<Transform>& t) { return t && t->gameObject()->activeInHierarchy(); }
Transform* Up(Transform* t, int levels) {
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}

// The bed's match scene with a floor to stand on and waiting points for the first three
// players, 4 m apart, facing +z. The director picks a waiting point at random, so each
// client's director is given only its own player's point (by actor number): every player
// waits at a place the test knows. The director moves the waiting area beside the room's
// map when it wakes; the points are laid out so that they land where the test wants them.
void RegisterMatchWithFloor() {
    SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [] {
        MatchScene::BuildDirectorAndHud();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200.f, 1.f, 200.f}); });
        MPGameManager* gm = Object::FindObjectOfType<MPGameManager>();
        const int mine = (std::max(LocalActor(), 1) - 1) % 3;
        const Vector3 shift = MPGameManager::WaitingAreaShift(Lumo().selectedMapId);
        for (int i = 0; i < 3; ++i) {
            GameObject* point = GameObject::Create("Wait Point " + std::to_string(i));
            point->transform()->SetPosition(Vector3(-4.f + 4.f * static_cast<float>(i), 0.f, 0.f) - shift);
            if (gm && i == mine) gm->waitSpawnPoints.emplace_back(point->transform());
        }
        GameObject::Create("Match")->AddComponent<PlainMatch>();
    });
}

class NetPlayerRoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.started());
        RegisterMatchWithFloor();
    }

    GameThread* Player(const std::string& name, int map = kParkour, int mode = LumoManager::kFreeForAll) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, map, mode);
        return g;
    }
    static void Join(GameThread& g) { ASSERT_TRUE(MatchBed::Join(g)) << g.name(); }
    // Each of `all` holds one copy per player in `names`.
    static void WaitForCopies(std::initializer_list<GameThread*> all, std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        for (GameThread* g : all) EXPECT_TRUE(g->WaitFor([&] { return CopyNames() == names; })) << g->name();
    }

    MatchBed bed;
};

TEST_F(NetPlayerRoad, aRemoteCopyShowsTheBodyAndKeepsNothingOfTheFirstPersonParts) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    ASSERT_TRUE(bed.Frames(2));

    b->Run([] {
        const MPPlayerController* ann = CopyOf("Ann");
        EXPECT_TRUE(ann && !ann->IsMine());
        if (!ann) return 0;
        GameObject* root = ann->gameObject();
        EXPECT_FALSE(root->GetComponent<FirstPersonController>());
        EXPECT_FALSE(root->GetComponent<CharacterController>());
        EXPECT_FALSE(root->GetComponent<AudioSource>());
        EXPECT_FALSE(root->GetComponentInChildren<Look>(true));
        EXPECT_FALSE(root->GetComponentInChildren<MPShooter>(true));
        EXPECT_FALSE(root->GetComponentInChildren<Grabber>(true));
        EXPECT_FALSE(ann->look);
        EXPECT_FALSE(ann->GetShooter());
        const Camera* cam = ann->fpsCam.get();
        EXPECT_TRUE(cam && !cam->enabled());
        const AudioListener* ear = cam ? cam->gameObject()->GetComponent<AudioListener>() : nullptr;
        EXPECT_TRUE(ear && !ear->enabled());
        EXPECT_FALSE(Active(ann->armRig));
        EXPECT_TRUE(Active(ann->avatar));
        EXPECT_TRUE(ann->avik && ann->avik->enabled());
        EXPECT_EQ(ann->avatarAnim.get(), ann->avatar->gameObject()->GetComponent<Animator>());
        // The name tag shows the nickname over its background.
        EXPECT_TRUE(Active(ann->NameTagText->transform()));
        EXPECT_EQ(ann->NameTagText->text(), "Ann");
        EXPECT_EQ(ann->nameTagBG.get(), ann->NameTagText->transform()->parent()->gameObject()->GetComponent<Image>());
        // The marker: named, still, off until the map places it, at half size on this map.
        Transform* marker = ann->lumoEnemyMarker.get();
        EXPECT_TRUE(marker);
        if (marker) {
            EXPECT_EQ(marker->gameObject()->name(), "Ann's marker");
            EXPECT_EQ(marker->parent(), Hud().miniMap->transform());
            EXPECT_FALSE(marker->gameObject()->GetComponent<Blinker>());
            EXPECT_FALSE(marker->gameObject()->activeSelf());
            EXPECT_FLOAT_EQ(marker->localScale().x, 0.5f);
        }
        EXPECT_TRUE(Hud().enemyLocater->GetComponent<Blinker>());  // the template keeps its own
        EXPECT_EQ(OtherPlayers(), std::vector<std::string>{"Ann"});
        // Only the local player's ear hears.
        EXPECT_EQ(HearingListeners(), 1);
        return 0;
    });

    a->Run([] {
        const MPPlayerController* me = Mine();
        EXPECT_TRUE(me && me->gameObject()->name() == "Ann");
        if (!me) return 0;
        GameObject* root = me->gameObject();
        EXPECT_TRUE(root->GetComponent<FirstPersonController>());
        EXPECT_TRUE(root->GetComponent<CharacterController>());
        EXPECT_TRUE(me->look && me->gb && me->myShooter);
        EXPECT_EQ(me->GetShooter(), me->myShooter.get());
        EXPECT_TRUE(me->fpsCam && me->fpsCam->enabled());
        EXPECT_TRUE(Active(me->armRig));
        EXPECT_EQ(me->swayRoot.get(), me->armRig->GetChild(0));
        // His own body and name tag stay hidden from him.
        EXPECT_FALSE(Active(me->avatar));
        EXPECT_TRUE(me->avik && !me->avik->enabled());
        EXPECT_FALSE(Up(me->NameTagText->transform(), 3)->gameObject()->activeSelf());
        EXPECT_FALSE(me->lumoEnemyMarker);
        EXPECT_TRUE(me->danceCam->GetComponent<DanceCam>());
        // The rig wears the cross-scene costume record itself.
        EXPECT_EQ(me->avik->myCostume.get(), ProgressManager::Instance()->myCostume.get());
        EXPECT_TRUE(OtherPlayers() == std::vector<std::string>{"Bob"});
        EXPECT_EQ(HearingListeners(), 1);
        // The death ragdoll lives beside the player from the first frame.
        EXPECT_TRUE(me->myRagdoll && me->myRagdoll->transform()->parent() == nullptr);
        EXPECT_FALSE(me->myRagdoll->activeSelf());
        // The loadout from the cross-scene state.
        const ProgressManager& pm = *ProgressManager::Instance();
        EXPECT_EQ(me->myPrimaryWeapon, pm.primaryWeapon);
        EXPECT_EQ(me->mySecondaryWeapon, pm.secondaryWeapon);
        EXPECT_EQ(me->myGrenade, pm.grenadeWeapon);
        // The first frame took the weapon bar's slot 1 and removed the private room's panel.
        EXPECT_EQ(Hud().selectedWeapon, 1);
        EXPECT_FALSE(Hud().privateMatchSettings);
        return 0;
    });
}

TEST_F(NetPlayerRoad, everyClientHoldsOneCopyPerPlayerAndEveryRecordPointsAtTheLocalCopy) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    WaitForCopies({a, b, c}, {"Ann", "Bob", "Cid"});
    for (GameThread* g : {a, b, c}) {
        const bool ok = g->Run([] {
            const std::string me = NetworkClient::Get().LocalPlayer().NickName();
            bool good = Mine() && Mine()->gameObject()->name() == me;
            for (NetPlayer* p : NetworkClient::Get().PlayerList()) {
                MPPlayerController* copy = MPPlayerController::Of(*p);
                // The attached object is the rig of this client's copy of that player.
                good = good && copy && copy == CopyOf(p->NickName()) && copy->IsMine() == p->IsLocal();
                const auto* attached = std::any_cast<Ref<GameObject>>(&p->TagObject);
                good = good && attached && attached->get() == copy->avik->gameObject();
            }
            std::vector<std::string> others;
            for (NetPlayer* p : NetworkClient::Get().PlayerListOthers()) others.push_back(p->NickName());
            std::vector<std::string> markers;
            for (const std::string& n : others) markers.push_back(n + "'s marker");
            std::sort(others.begin(), others.end());
            std::sort(markers.begin(), markers.end());
            return good && OtherPlayers() == others && Markers() == markers && HearingListeners() == 1;
        });
        EXPECT_TRUE(ok) << g->name();
    }

    // Cid leaves: his copies, markers and places in the lists go on every client.
    c->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    WaitForCopies({a, b}, {"Ann", "Bob"});
    EXPECT_EQ(a->Run([] { return Markers(); }), std::vector<std::string>{"Bob's marker"});
    EXPECT_EQ(b->Run([] { return Markers(); }), std::vector<std::string>{"Ann's marker"});
    EXPECT_EQ(a->Run([] { return OtherPlayers(); }), std::vector<std::string>{"Bob"});
    EXPECT_EQ(b->Run([] { return OtherPlayers(); }), std::vector<std::string>{"Ann"});
    // His death ragdoll went with him.
    for (GameThread* g : {a, b}) {
        EXPECT_EQ(g->Run([] { return static_cast<int>(Object::FindObjectsOfType<AvatarIk>(true).size()); }), 2)
            << g->name();
    }
}

TEST_F(NetPlayerRoad, newcomersWithinTwoSecondsEachGetTheGunInHand) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    ASSERT_TRUE(bed.Seconds(3));
    a->Run([] {
        Mine()->myShooter->currGunId = 7;
        return 0;
    });
    // Bob and Cid come in under a second apart.
    Join(*b);
    ASSERT_TRUE(bed.Seconds(0.5));
    Join(*c);
    const std::int32_t bob = MatchBed::ActorOf(*b), cid = MatchBed::ActorOf(*c);
    ASSERT_TRUE(bed.Seconds(2.5));
    EXPECT_EQ(a->CountLogged("Gun in hand goes to actor " + std::to_string(bob)), 1);
    EXPECT_EQ(a->CountLogged("Gun in hand goes to actor " + std::to_string(cid)), 1);
    EXPECT_TRUE(a->Run([] { return Mine()->pendingGunActors.empty(); }));
    // Each newcomer's copy of Ann shows the gun she holds, and only he was sent it.
    for (GameThread* g : {b, c}) {
        EXPECT_EQ(g->CountLogged("gun 7 shown by Ann"), 1) << g->name();
        EXPECT_EQ(g->Run([] { return CopyOf("Ann")->shownGunId; }), 7) << g->name();
        EXPECT_EQ(g->Run([] { return CopyOf("Ann")->ActiveBodyGun(); }), 7) << g->name();  // her body holds it
    }
    // Bob, in the room when Cid came, hands his own to Cid alone: his primary, which the
    // weapon bar took in hand at his first frame.
    const int bobsGun = b->Run([] { return Mine()->myPrimaryWeapon; });
    EXPECT_EQ(b->Run([] { return Mine()->myShooter->currGunId; }), bobsGun);
    EXPECT_EQ(c->CountLogged("gun " + std::to_string(bobsGun) + " shown by Bob"), 1);
    // Ann was handed nothing: she only saw each newcomer take his primary at his first frame.
    EXPECT_EQ(a->CountLogged("shown by Bob"), 1);
    EXPECT_EQ(a->CountLogged("shown by Cid"), 1);
}

TEST_F(NetPlayerRoad, aLateJoinerGetsEveryCostumeAndVoiceLineInOrderButNoEarlierJump) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    int n = 0;
    for (GameThread* g : {a, b, c}) {
        ++n;
        g->Run([n] {
            ProgressManager::Instance()->myCostume->hatId = n;
            ProgressManager::Instance()->myCostume->shoesId = n + 1;
            QuoteList::Instance()->myQuote = {n, 0, 2 * n};
            return 0;
        });
    }
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    WaitForCopies({a, b, c}, {"Ann", "Bob", "Cid"});
    a->Run([] { return Mine()->networkView()->RPC("Jump", RpcTarget::Others); });
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_EQ(b->CountLogged("jump of Ann"), 1);

    auto d = Player("Dee");
    // What Dee hears of the others, in the order he hears it.
    auto heard = std::make_shared<std::vector<std::string>>();
    d->Run([heard] {
        Debug::messageReceived().Add([heard](const std::string& text, LogType) {
            for (const char* kind : {"costume of ", "quote of ", "jump of "}) {
                if (text.rfind(kind, 0) == 0 && text.find(" of Dee") == std::string::npos) heard->push_back(text);
            }
        });
        return 0;
    });
    Join(*d);
    WaitForCopies({d}, {"Ann", "Bob", "Cid", "Dee"});
    ASSERT_TRUE(bed.Frames(5));
    const std::vector<std::string> expected = {
        "costume of Ann: 1 0 0 0 0 0 0 2", "quote of Ann: 1 0 2 at pitch 1",
        "costume of Bob: 2 0 0 0 0 0 0 3", "quote of Bob: 2 0 4 at pitch 1",
        "costume of Cid: 3 0 0 0 0 0 0 4", "quote of Cid: 3 0 6 at pitch 1",
    };
    EXPECT_EQ(d->Run([heard] { return *heard; }), expected);
    // The buffered calls reach the remote copy's body rig, not only the log.
    EXPECT_EQ(d->Run([] {
        const AvatarIk* rig = CopyOf("Bob")->avik.get();
        return rig && rig->myCostume ? rig->myCostume->hatId * 100 + rig->myCostume->shoesId * 10 + rig->myQuote[2] : -1;
    }), 234);
}

TEST_F(NetPlayerRoad, aRemoteCopyFollowsItsOwnersPositionAndYaw) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    ASSERT_TRUE(bed.Seconds(1));
    // Each starts at his own waiting point (Bob may be nudged by Ann's copy, made where the
    // coordinator made her, until her first update arrives), and the other copy is where
    // its owner stands.
    EXPECT_LT(a->Run([] { return Vector3::Distance(Mine()->transform()->position(), {-4.f, 0.f, 0.f}); }), 0.05f);
    EXPECT_LT(b->Run([] { return Vector3::Distance(Mine()->transform()->position(), {0.f, 0.f, 0.f}); }), 0.8f);
    EXPECT_LT(b->Run([] { return Vector3::Distance(CopyOf("Ann")->transform()->position(), {-4.f, 0.f, 0.f}); }), 0.05f);
    const Vector3 bob = b->Run([] { return Mine()->transform()->position(); });
    EXPECT_LT(Vector3::Distance(a->Run([] { return CopyOf("Bob")->transform()->position(); }), bob), 0.05f);
    a->Run([] {
        Mine()->transform()->SetPositionAndRotation({10.f, 0.f, 6.f}, Quaternion::Euler(0.f, 90.f, 0.f));
        Mine()->look->yaw = 90.f;
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1));
    const auto [pos, yaw] = b->Run([] {
        const Transform* ann = CopyOf("Ann")->transform();
        return std::pair{ann->position(), ann->eulerAngles().y};
    });
    EXPECT_LT(Vector3::Distance(pos, {10.f, 0.f, 6.f}), 0.2f);
    EXPECT_NEAR(yaw, 90.f, 1.f);
}

// What each of the owner's senders puts on the wire, as Bob's client sees it arrive: the
// call, its arguments, and what a sender leaves out.
struct SenderCase {
    const char* name;
    std::function<void(MPPlayerController& ann, MPPlayerController& bobOnAnns)> send;
    std::function<std::string(std::int32_t annView)> seenByBob;  // a line of Bob's log
    int times;                                                  // how often it is logged
};
const SenderCase kSenders[] = {
    {"reloadOfAGun", [](MPPlayerController& ann, MPPlayerController&) {
         ann.myShooter->currGunId = 3;
         ann.SendReloadRPC();
     }, [](std::int32_t) { return std::string("reload of Ann"); }, 1},
    {"noReloadOfAGrenade", [](MPPlayerController& ann, MPPlayerController&) {
         // Taken in hand as the weapon bar takes them: the relay asks the rig in hand.
         ann.myShooter->SwitchWeaponDirectly(2);
         ann.SendReloadRPC();
         ann.myShooter->SwitchWeaponDirectly(14);
         ann.SendReloadRPC();
     }, [](std::int32_t) { return std::string("reload of Ann"); }, 0},
    {"weaponSwitch", [](MPPlayerController& ann, MPPlayerController&) { ann.SwitchWeaponOverNetwork(9); },
     [](std::int32_t) { return std::string("gun 9 shown by Ann"); }, 1},
    {"shot", [](MPPlayerController& ann, MPPlayerController&) { ann.SendShootRPC(); },
     [](std::int32_t) { return std::string("shoot rpc for Ann"); }, 1},
    {"shotIntoTheWorld", [](MPPlayerController& ann, MPPlayerController&) {
         ann.SendShootHitRPC({1.f, 2.f, 3.f}, {0.f, 90.f, 0.f}, 4);
     }, [](std::int32_t) { return std::string("hit of Ann with gun 4 at 1 2 3"); }, 1},
    {"hitOnBobInAnnsName", [](MPPlayerController& ann, MPPlayerController& bob) {
         MPGameManager::Instance()->gameStarted = true;  // hits land only once the round runs
         ann.SendDamageToEnemy(bob.networkView(), 25, {0.f, 1.f, 0.f}, 5, true);
     }, [](std::int32_t annView) {
         return "damage 25 to Bob from view " + std::to_string(annView);
     }, 1},
    {"ownBlastIsNeverAHeadShot", [](MPPlayerController& ann, MPPlayerController&) {
         ann.TakeDamageFromExplosion(30, 2);
     }, [](std::int32_t annView) {
         return "damage 30 to Ann from view " + std::to_string(annView) + " (actor ";
     }, 1},
    {"chatLine", [](MPPlayerController& ann, MPPlayerController&) { ann.SendChatMessage("hello there"); },
     [](std::int32_t) { return std::string("chat Ann: hello there"); }, 1},
    {"dance", [](MPPlayerController& ann, MPPlayerController&) { ann.Dance(1); },
     [](std::int32_t) { return std::string("dance 1 of Ann"); }, 1},
    {"speech", [](MPPlayerController& ann, MPPlayerController&) { ann.Speak(); },
     [](std::int32_t) { return std::string("speech of Ann"); }, 1},
    {"respawn", [](MPPlayerController& ann, MPPlayerController&) { ann.Respawn(); },
     [](std::int32_t) { return std::string("respawn of Ann"); }, 1},
    {"grenadeGoingOff", [](MPPlayerController& ann, MPPlayerController&) {
         ann.ShowExplosionToOthers({5.f, 0.f, 6.f}, 0);
     }, [](std::int32_t) { return std::string("grenade of Ann went off at 5 0 6"); }, 1},
    {"boogieBombGoingOff", [](MPPlayerController& ann, MPPlayerController&) {
         ann.ShowExplosionToOthers({5.f, 0.f, 6.f}, 2);  // any id but 0 is a boogie bomb
     }, [](std::int32_t) { return std::string("boogie bomb of Ann went off at 5 0 6"); }, 1},
};

class NetPlayerSenders : public NetPlayerRoad, public testing::WithParamInterface<SenderCase> {};

TEST_P(NetPlayerSenders, theOwnersSenderReachesTheOtherCopyWithItsArguments) {
    const SenderCase& row = GetParam();
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    const std::uint64_t refused = bed.room().stats().refused.load();
    const std::int32_t annView = a->Run([&] {
        MPPlayerController* ann = Mine();
        row.send(*ann, *CopyOf("Bob"));
        return ann->networkView()->ViewID();
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    const std::string line = row.seenByBob(annView);
    EXPECT_EQ(b->CountLogged(line), row.times) << line;
    EXPECT_EQ(bed.room().stats().refused.load(), refused) << "the server refused an honest call";
}

INSTANTIATE_TEST_SUITE_P(Table, NetPlayerSenders, testing::ValuesIn(kSenders),
                         [](const auto& info) { return std::string(info.param.name); });

// The damage calls run on every copy, the sender's too; only the victim's own copy takes the
// hit, a head shot is told as one, and one's own blast never is.
TEST_F(NetPlayerRoad, aHitTakesHealthOnlyOnTheVictimsOwnCopy) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    a->Run([] {
        MPGameManager::Instance()->gameStarted = true;  // hits land only once the round runs
        Mine()->SendDamageToEnemy(CopyOf("Bob")->networkView(), 25, {0.f, 1.f, 0.f}, 5, true);
        Mine()->TakeDamageFromExplosion(30, 2);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.5));
    EXPECT_FLOAT_EQ(a->Run([] { return Mine()->health; }), 70.f);
    EXPECT_FLOAT_EQ(b->Run([] { return Mine()->health; }), 75.f);
    for (GameThread* g : {a, b}) {
        EXPECT_EQ(g->CountLogged("gun 5 head shot"), 1) << g->name();
        EXPECT_EQ(g->CountLogged("damage 30 to Ann from view"), 1) << g->name();
        EXPECT_EQ(g->CountLogged("gun 2 head shot"), 0) << g->name();
    }
    // One's own blast hits where one stands (Ann waits at the first point), a hit where it hit.
    EXPECT_EQ(b->CountLogged("gun 2 at -4 0 0"), 1);
    EXPECT_EQ(b->CountLogged("gun 5 head shot at 0 1 0"), 1);
}

// A kick reaches only the kicked player, who leaves; the others stay.
TEST_F(NetPlayerRoad, theMastersKickSendsOnlyThatPlayerOut) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    auto c = Player("Cid");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    Join(*c);
    WaitForCopies({a, b, c}, {"Ann", "Bob", "Cid"});
    a->Run([] {
        CopyOf("Bob")->KickPlayer();
        return 0;
    });
    EXPECT_TRUE(b->WaitFor([] { return !NetworkClient::Get().InRoom(); }));
    EXPECT_TRUE(b->Logged("player: told to leave the room"));
    ASSERT_TRUE(bed.Seconds(0.5));
    for (GameThread* g : {a, c}) {
        EXPECT_FALSE(g->Logged("player: told to leave the room")) << g->name();
        EXPECT_TRUE(g->Run([] { return NetworkClient::Get().InRoom(); })) << g->name();
    }
    WaitForCopies({a, c}, {"Ann", "Cid"});
}

// Every copy, remote ones too, keeps one starting turn per body gun and stands its death
// ragdoll beside itself; the ragdoll goes when the player does.
TEST_F(NetPlayerRoad, everyCopyKeepsItsGunTurnsAndItsRagdollGoesWithIt) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    ASSERT_TRUE(bed.Frames(2));
    for (GameThread* g : {a, b}) {
        g->Run([&] {
            for (const char* who : {"Ann", "Bob"}) {
                const MPPlayerController* p = CopyOf(who);
                if (!p || p->gunsIniRots.size() != p->avatarGuns.size()) {
                    ADD_FAILURE() << g->name() << ": no copy of " << who << " or not one turn per body gun";
                    continue;
                }
                for (std::size_t i = 0; i < p->avatarGuns.size(); ++i) {
                    EXPECT_TRUE(p->gunsIniRots[i] == p->avatarGuns[i]->localRotation()) << who << " gun " << i;
                }
                EXPECT_TRUE(p->myRagdoll && p->myRagdoll->transform()->parent() == nullptr) << g->name() << " " << who;
            }
            return 0;
        });
    }
    auto bobsRagdollOnAnns = a->Run([] { return Ref<GameObject>(CopyOf("Bob")->myRagdoll.get()); });
    b->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    EXPECT_TRUE(a->WaitFor([] { return CopyOf("Bob") == nullptr; }));
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_FALSE(a->Run([&] { return static_cast<bool>(bobsRagdollOnAnns.get()); }));
}

TEST_F(NetPlayerRoad, aLeaverLowersHisTeamsCountOnEveryClient) {
    auto a = Player("Ann", kParkour, LumoManager::kTeamDeathMatch);
    auto b = Player("Bob", kParkour, LumoManager::kTeamDeathMatch);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    // Ann, the master alone in the room, joined team 1 herself; Bob asked her for one.
    EXPECT_EQ(a->Run([] { return Mine()->myteamId * 10 + Director().localTeam_Id; }), 11);
    EXPECT_TRUE(b->Logged("I am not the master... sending assign request"));
    EXPECT_FALSE(a->Logged("I am not the master"));
    EXPECT_TRUE(a->WaitForLog("team asked for by actor " + std::to_string(MatchBed::ActorOf(*b))));
    // She put him in team 2, and both clients count one player a team.
    EXPECT_TRUE(b->WaitFor([] { return Mine()->myteamId == 2; }, 60));
    EXPECT_TRUE(a->WaitFor([] { return CopyOf("Bob")->myteamId == 2; }, 60));
    for (GameThread* g : {a, b}) {
        EXPECT_EQ(g->Run([] { return Director().team_1_player_count * 10 + Director().team_2_player_count; }), 11)
            << g->name();
    }
    b->Run([] {
        NetworkClient::Get().LeaveRoom();
        return 0;
    });
    EXPECT_TRUE(a->WaitFor([] { return Director().team_2_player_count == 0; }));
    EXPECT_EQ(a->Run([] { return Director().team_1_player_count; }), 1);
}

TEST_F(NetPlayerRoad, theOwnersObjectGoneWithoutASceneLoadLeavesHimAViewWhereHisCameraWas) {
    auto a = Player("Ann");
    auto b = Player("Bob");
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    const Vector3 eye = a->Run([] {
        GameObject* camera = GameObject::Create("Disconnection Camera");
        camera->SetActive(false);
        Director().disconnectionCamera = camera;
        const Vector3 at = Mine()->look->transform()->position();
        NetworkObjectFactory::Destroy(Mine()->gameObject());
        return at;
    });
    WaitForCopies({a}, {"Bob"});
    WaitForCopies({b}, {"Bob"});
    EXPECT_TRUE(a->Run([eye] {
        for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
            // Where the camera was at the destroy, the frame after the eye was read.
            if (t->gameObject()->name() == "Disconnection Camera(Clone)") return Vector3::Distance(t->position(), eye) < 0.05f;
        }
        return false;
    }));
    EXPECT_EQ(b->Run([] { return Markers(); }), std::vector<std::string>{});
    EXPECT_EQ(b->Run([] { return OtherPlayers(); }), std::vector<std::string>{});
}

// The map decides the marker's size and the minimap's offset.
struct MapCase {
    const char* name;
    int map;
    float markerScale;
    int mapOffset;
};
const MapCase kMaps[] = {
    {"noobTownHalfMarkersAndOffset", 0, 0.5f, 1000},
    {"jackStreetFullMarkersNoOffset", 1, 1.f, 0},
    {"parkourHalfMarkersNoOffset", 2, 0.5f, 0},
};

class NetPlayerMaps : public NetPlayerRoad, public testing::WithParamInterface<MapCase> {};

TEST_P(NetPlayerMaps, markerScaleAndMapOffsetFollowTheMap) {
    const MapCase m = GetParam();
    auto a = Player("Ann", m.map);
    auto b = Player("Bob", m.map);
    ASSERT_TRUE(MatchBed::Create(*a));
    Join(*b);
    WaitForCopies({a, b}, {"Ann", "Bob"});
    ASSERT_TRUE(bed.Frames(2));
    EXPECT_FLOAT_EQ(b->Run([] { return CopyOf("Ann")->lumoEnemyMarker->localScale().x; }), m.markerScale);
    for (GameThread* g : {a, b}) {
        EXPECT_EQ(g->Run([] { return CopyOf("Ann")->mapOffset; }), m.mapOffset) << g->name();
        EXPECT_EQ(g->Run([] { return CopyOf("Bob")->mapOffset; }), m.mapOffset) << g->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NetPlayerMaps, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetPlayerRoad, aPrivateRoomShowsItsCodeAndKeepsItsSettings) {
    auto a = Player("Ann");
    a->Run([] {
        Lumo().CreatePrivateRoom();
        return 0;
    });
    ASSERT_TRUE(MatchBed::WaitForMatch(*a));
    ASSERT_TRUE(bed.Frames(2));
    const std::string code = a->Run([] { return NetworkClient::Get().CurrentRoom()->Name(); });
    EXPECT_EQ(a->Run([] { return Hud().roomName->text(); }), "Room Code: " + code);
    EXPECT_TRUE(a->Run([] { return static_cast<bool>(Hud().privateMatchSettings); }));
}

// The template as content has it, apart from any room.
class MPPlayerTemplateTest : public EngineFixture {};

TEST_F(MPPlayerTemplateTest, hasTheShapeItsCopiesRelyOn) {
    GameObject* root = MPPlayerTemplate::Build();
    const auto* p = root->GetComponent<MPPlayerController>();
    ASSERT_TRUE(p);
    EXPECT_EQ(static_cast<int>(p->avatarGuns.size()), MPPlayerController::kGunCount);
    for (const Ref<Transform>& gun : p->avatarGuns) EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_EQ(p->bodies.size(), p->ragBodies.size());
    for (std::size_t i = 0; i < p->bodies.size(); ++i) {
        ASSERT_TRUE(p->bodies[i] && p->ragBodies[i]);
        EXPECT_EQ(p->bodies[i]->gameObject()->name(), p->ragBodies[i]->gameObject()->name());
    }
    // Hits find the root two levels up from the body's capsule.
    EXPECT_EQ(p->avatar->gameObject()->tag(), MPPlayerTemplate::kHitTag);
    EXPECT_EQ(Up(p->avatar.get(), 2), root->transform());
    EXPECT_EQ(Up(p->avik->transform(), 2), root->transform());
    int heads = 0;
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) heads += c->gameObject()->tag() == "Head";
    EXPECT_GE(heads, 1);
    EXPECT_FALSE(p->avatar->gameObject()->activeSelf());
    EXPECT_TRUE(p->PlayerRoot && p->PlayerRoot->transform()->IsChildOf(p->PlayerRagdoll.get()));
    // The look camera sits under a pivot that turns the root, and is the one the mover moves.
    Look* look = root->GetComponentInChildren<Look>(true);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->gameObject()->name(), MPPlayerTemplate::kLookName);
    EXPECT_EQ(Up(look->transform(), 2), root->transform());
    EXPECT_TRUE(root->GetComponent<NetworkTransformSync>());
    Object::DestroyImmediate(root);
}

}  // namespace
