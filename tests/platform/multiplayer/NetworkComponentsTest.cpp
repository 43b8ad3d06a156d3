/*
 * Runs the engine components of the multiplayer layer on real clients against an in-process
 * server, and checks what each one did, in order. Probe components append a line to a per-thread
 * log for each callback or remote call, so a client's log holds that client's events alone.
 * ComponentRoom starts the server with the probes' call schema, then registers the templates and
 * installs the object factory on each client. Tests act through Run, wait for an expected line or
 * state with SawEvent or WaitFor, and only then compare whole logs, because delivery takes an
 * unknown number of frames.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "NetTestRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkLevelLoader.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkObservable.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
// What the components of one client did, in order (each client runs on its own thread).
thread_local std::vector<std::string> tEvents;

// Copies the log on the client's own thread. Reading tEvents straight from a test body would give
// the test thread's separate vector instead.
std::vector<std::string> Events(TestClient& c) {
    return c.Run([](NetworkClient&, ClientRecorder&) { return tEvents; });
}

// Runs frames until a line equal to `e` is in the log. The whole line must match and nothing is
// consumed, so a line logged before the call also satisfies it at once.
bool SawEvent(TestClient& c, const std::string& e, int frames = 4000) {
    return c.WaitFor([&](NetworkClient&, ClientRecorder&) {
        return std::find(tEvents.begin(), tEvents.end(), e) != tEvents.end();
    }, frames);
}

// The main probe: it has remotely callable methods, one streamed value, and log lines for its
// creation, its destruction and a player leaving.
class ProbePlayer final : public NetworkBehaviour, public NetworkObservable {
public:
    float health = 100;

    // Lists the methods a remote call may reach and the targets each accepts. With `ownView =
    // false` a player may call the method on a view someone else owns, as a shooter does with
    // TakeDmgMP. Jump keeps the default, so the server drops it when the sender does not own the
    // view. Costume and Quote each take one buffered target, which late joiners get replayed.
    static void Declare(Declarations<ProbePlayer>& d) {
        const std::vector<RpcTarget> any = {RpcTarget::All, RpcTarget::Others, RpcTarget::Player,
                                            RpcTarget::MasterClient};
        d.Remote("TakeDmgMP", &ProbePlayer::TakeDmgMP, {.targets = any, .ownView = false});
        d.Remote("Jump", &ProbePlayer::Jump, {.targets = any});
        d.Remote("Heal", &ProbePlayer::Heal, {.targets = any, .ownView = false});
        d.Remote("Costume", &ProbePlayer::Costume, {.targets = {RpcTarget::OthersBuffered}});
        d.Remote("Quote", &ProbePlayer::Quote, {.targets = {RpcTarget::AllBuffered}});
    }
    // Logs every argument, so one string comparison proves that types and order survived the trip.
    // Damage 25 from view 2001 at {0, 7, 0} with gun 4 and a head shot, sent by player 2, gives
    // "TakeDmgMP 25 2001 7 4 1 from=2". The sender comes from `info`, not from an argument the
    // caller could fill in.
    void TakeDmgMP(int damage, int attackerView, Vector3 hitPos, int gunId, bool headShot, const RpcInfo& info) {
        health -= static_cast<float>(damage);
        tEvents.push_back("TakeDmgMP " + std::to_string(damage) + " " + std::to_string(attackerView) + " " +
                          std::to_string(static_cast<int>(hitPos.y)) + " " + std::to_string(gunId) + " " +
                          std::to_string(headShot) + " from=" + std::to_string(info.sender->ActorNumber()));
    }
    void Jump() { tEvents.push_back("Jump " + name()); }
    void Heal(int amount) { tEvents.push_back("Heal " + std::to_string(amount)); }
    void Costume(int hat) { tEvents.push_back("Costume " + std::to_string(hat)); }
    void Quote(int word) { tEvents.push_back("Quote " + std::to_string(word)); }
    // Public, but not listed: no other client can reach it.
    void NotCallable() { tEvents.push_back("NotCallable"); }

    // One method serves both directions, so the reads must match the writes in number, order and
    // type. The owner's value replaces whatever a copy held.
    void OnSerializeView(NetStream& s, NetPlayer*) override {
        if (s.IsWriting()) {
            s.SendNext(health);
        } else {
            s.ReceiveNext(health);
        }
    }
    void OnPlayerLeftRoom(NetPlayer& p) override { tEvents.push_back("heard leave " + std::to_string(p.ActorNumber())); }

protected:
    // Logging IsMine here pins down that ownership is already known when Awake runs, not just
    // after Instantiate returns.
    void Awake() override { tEvents.push_back("Awake " + name() + " mine=" + std::to_string(IsMine())); }
    void OnDestroy() override { tEvents.push_back("OnDestroy " + name()); }
};

// Its owner's copy makes the player inside its own creation, as the room coordinator does.
class ProbeCoordinator final : public NetworkBehaviour {
public:
    Ref<GameObject> playerAvatar;

protected:
    void Awake() override {
        tEvents.push_back("Awake " + name() + " mine=" + std::to_string(IsMine()));
        // Only the owner's copy creates the avatar. The other clients receive it as a networked
        // object of its own, so without this check each copy of the coordinator would try to make
        // one more.
        if (IsMine()) playerAvatar = NetworkObjectFactory::Instantiate("ProbePlayer", {0, 1, 0}, {});
        if (IsMine()) tEvents.push_back(std::string("avatar made=") + (playerAvatar ? "1" : "0"));
    }
};

// A room object with one streamed value, run by whoever is master.
class CrateProbe final : public NetworkBehaviour, public NetworkObservable {
public:
    float heat = 0;
    void OnSerializeView(NetStream& s, NetPlayer*) override {
        if (s.IsWriting())
            s.SendNext(heat);
        else
            s.ReceiveNext(heat);
    }
};

// Lives in the test scene and logs from Start, which marks the point where the new scene's objects
// are running.
class ArenaProbe final : public Behaviour {
protected:
    void Start() override { tEvents.push_back("Start arena"); }
};

// A networked template: a root with its view and one component of the game's.
template <class Part>
void RegisterNetworked(const char* name) {
    // The builder keeps the `name` pointer, not a copy of the text, so callers must pass a string
    // that lives as long as the registration. The literals used below do.
    Prefab::Register(name, [name] {
        auto* go = GameObject::Create(name);
        go->AddComponent<NetworkView>();
        go->AddComponent<Part>();
        return go;
    });
}

// Each test builds a ComponentRoom and so comes through here, but the registrations are shared by
// the whole process and must be made once.
void RegisterTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterNetworked<ProbePlayer>("ProbePlayer");
        RegisterNetworked<ProbeCoordinator>("ProbeCoordinator");
        RegisterNetworked<CrateProbe>("ProbeCrate");
        RegisterNetworked<NetworkTransformSync>("SyncedPlayer");
        SceneManager::RegisterScene(90, "NetTestArena", [] {
            GameObject::Create("Arena")->AddComponent<ArenaProbe>();
        });
    });
}

// Builds the server's relay table from the same declarations the client components use, then adds
// two rows that disagree with them. Those rows let a test send calls that the server passes on and
// the receiving client has to refuse.
TestServerOptions ProbeServer() {
    const std::vector<RpcTarget> any = {RpcTarget::All, RpcTarget::Others, RpcTarget::Player, RpcTarget::MasterClient};
    TestServerOptions o;
    // Clears the default rows of TestSchema, leaving only the names registered below.
    o.schema = {};
    for (const CallRow& row : RemoteCallRows<ProbePlayer>()) o.schema.Register(row);
    // A server with a stale row lets a float through; the handler takes an int, so the client
    // refuses it.
    o.schema.Register({"Heal", any, {NetType::Float}, false});
    // Relayed, but declared by no component: no client runs it.
    o.schema.Register({"NotCallable", any, {}, false});
    return o;
}

// A room of `n` clients that build real game objects. The base connects them first, and the
// per-client setup then goes through Run because both the log and the factory are used on the
// client's thread.
struct ComponentRoom : NetTestRoom {
    explicit ComponentRoom(int n = 2) : NetTestRoom(n, {}, ProbeServer()) {
        RegisterTemplates();
        for (auto& c : clients) {
            c->Run([](NetworkClient&, ClientRecorder&) {
                tEvents.clear();
                NetworkObjectFactory::Install();
                return 0;
            });
        }
    }
};

// Goes from a network view id to the engine component on the object built for it. Gives null when
// the client does not know the id or no object belongs to it, which lets wait predicates call it
// before the copy exists. Use the pointer only inside Run or WaitFor, on the thread that owns the
// object.
NetworkView* ViewOnObjectOf(NetworkClient& n, int viewId) {
    auto v = n.FindView(viewId);
    GameObject* go = v ? NetworkObjectFactory::ObjectOf(*v) : nullptr;
    return go ? go->GetComponent<NetworkView>() : nullptr;
}

// Finds the game's own component beside the view. Null if the view or the component is missing.
template <class T>
T* PartOf(NetworkClient& n, int viewId) {
    NetworkView* v = ViewOnObjectOf(n, viewId);
    return v ? v->GetComponent<T>() : nullptr;
}
}  // namespace

// The log is returned from the same Run that calls Instantiate, so no frame can pass in between:
// all three lines must have been written before Instantiate returned.
TEST(NetworkComponents, theLocalCopyIsBuiltWithNestedOnesAndKnowsItIsMineBeforeInstantiateReturns) {
    ComponentRoom room;
    const auto events = room[0].Run([](NetworkClient&, ClientRecorder&) {
        GameObject* go = NetworkObjectFactory::Instantiate("ProbeCoordinator", {}, {});
        EXPECT_NE(go, nullptr);
        EXPECT_EQ(go->name(), "ProbeCoordinator(Clone)");
        return tEvents;
    });
    // "avatar made=1" comes last because the nested player's Awake runs inside the coordinator's,
    // before its own Instantiate call returns.
    EXPECT_EQ(events, (std::vector<std::string>{"Awake ProbeCoordinator(Clone) mine=1", "Awake ProbePlayer(Clone) mine=1",
                                                "avatar made=1"}));
    // The player is created second, so once its line is here the coordinator's is too. The exact
    // list then shows that the remote coordinator made no second avatar.
    ASSERT_TRUE(SawEvent(room[1], "Awake ProbePlayer(Clone) mine=0"));
    EXPECT_EQ(Events(room[1]), (std::vector<std::string>{"Awake ProbeCoordinator(Clone) mine=0",
                                                         "Awake ProbePlayer(Clone) mine=0"}));
}

TEST(NetworkComponents, remoteCallsRunOnlyListedMethodsWithTypedArgumentsAndTheTrueSender) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) { return NetworkObjectFactory::Instantiate("ProbePlayer", {}, {}) != nullptr; });
    ASSERT_TRUE(SawEvent(room[1], "Awake ProbePlayer(Clone) mine=0"));
    // Player 2 shoots player 1's copy: the call runs on player 2's copy at once and on the owner's.
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // 1001 is the first view made by player 1. Views made by player 2 start at 2001.
        NetworkView* v = ViewOnObjectOf(n, 1001);
        // The two calls that must be refused are sent ahead of the valid one. When TakeDmgMP has
        // arrived, they have had their chance to run, so their absence from the owner's log means
        // something.
        v->RPC("NotCallable", RpcTarget::Others);
        v->RPC("Heal", RpcTarget::Others, {2.5f});
        return v->RPC("TakeDmgMP", RpcTarget::All,
                      {std::int32_t{25}, std::int32_t{2001}, Vector3{0, 7, 0}, std::int32_t{4}, true});
    });
    EXPECT_TRUE(SawEvent(room[1], "TakeDmgMP 25 2001 7 4 1 from=2"));
    ASSERT_TRUE(SawEvent(room[0], "TakeDmgMP 25 2001 7 4 1 from=2"));
    const auto owner = Events(room[0]);
    EXPECT_EQ(std::count(owner.begin(), owner.end(), "NotCallable"), 0);
    EXPECT_TRUE(Lines(owner, "Heal").empty());
    // The health started at 100 and one hit of 25 leaves 75. A second run of the same call would
    // leave 50.
    EXPECT_EQ(room[0].Run([](NetworkClient& n, ClientRecorder&) {
        return ViewOnObjectOf(n, 1001)->GetComponent<ProbePlayer>()->health;
    }), 75.f);
}

TEST(NetworkComponents, observedValuesFollowTheOwnerAndLeaversObjectsAreDestroyed) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        // The value is set after creation, so only the stream can carry it: a copy starts at 100
        // and must come to 42.
        NetworkObjectFactory::Instantiate("ProbePlayer", {}, {})->GetComponent<ProbePlayer>()->health = 42;
        return 0;
    });
    ASSERT_TRUE(room[1].WaitFor([](NetworkClient& n, ClientRecorder&) {
        NetworkView* v = ViewOnObjectOf(n, 1001);
        return v && v->GetComponent<ProbePlayer>()->health == 42.f;
    }));
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    // The only ProbePlayer in this room belongs to the leaver, so this line comes from the very
    // copy that is about to go.
    EXPECT_TRUE(SawEvent(room[1], "heard leave 1"));
    EXPECT_TRUE(SawEvent(room[1], "OnDestroy ProbePlayer(Clone)"));
    EXPECT_TRUE(SawEvent(room[0], "OnDestroy ProbePlayer(Clone)"));
}

// Creates and destroys within one Run, so the other client gets both in quick succession. It must
// still build its copy and tear it down, or OnDestroy would never be logged there.
TEST(NetworkComponents, networkedDestroyRemovesTheObjectOnEveryClient) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        GameObject* go = NetworkObjectFactory::Instantiate("ProbePlayer", {}, {});
        return NetworkObjectFactory::Destroy(go);
    });
    EXPECT_TRUE(SawEvent(room[0], "OnDestroy ProbePlayer(Clone)"));
    EXPECT_TRUE(SawEvent(room[1], "OnDestroy ProbePlayer(Clone)"));
}

TEST(NetworkComponents, positionSyncGlidesOnWalksAndSnapsOnTeleports) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) { return NetworkObjectFactory::Instantiate("SyncedPlayer", {}, {}) != nullptr; });
    // Read on the copy's own thread (inside WaitFor's predicate or a Run).
    auto copyPosition = [](NetworkClient& n) {
        NetworkView* v = ViewOnObjectOf(n, 1001);
        // The fallback stands for "no copy yet". It is 3 units from the first goal {1, 0, 1}, so
        // the wait goes on, and its x of -1 lies outside the half-way range checked later.
        return v ? v->transform()->position() : Vector3{-1, -1, -1};
    };
    // Moves the object on the thread of its owner, whose position the copy follows.
    auto moveOwner = [&](Vector3 p, float yaw) {
        room[0].Run([p, yaw](NetworkClient& n, ClientRecorder&) {
            ViewOnObjectOf(n, 1001)->transform()->SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
            return 0;
        });
    };
    // A short step of about 1.4 units, which the copy may cover over several frames. The test
    // therefore waits for it to come within 0.01 and leaves the path unchecked.
    moveOwner({1, 0, 1}, 90);
    EXPECT_TRUE(room[1].WaitFor([&](NetworkClient& n, ClientRecorder&) {
        return Vector3::Distance(copyPosition(n), {1, 0, 1}) < 0.01f;
    }));
    EXPECT_NEAR(room[1].Run([](NetworkClient& n, ClientRecorder&) {
        return ViewOnObjectOf(n, 1001)->transform()->eulerAngles().y;
    }), 90.f, 0.5f);
    // A jump of 59 units along x, far enough to count as a teleport.
    moveOwner({60, 0, 1}, 90);
    // A teleport lands in one step: never seen half way.
    float halfWay = 0;
    ASSERT_TRUE(room[1].WaitFor([&](NetworkClient& n, ClientRecorder&) {
        const Vector3 p = copyPosition(n);
        // Looks at the copy on every check. The margins leave out the rest of the earlier glide
        // near 1 and small differences near 60, so an x of 30 would be recorded while 1.005 would
        // not. `halfWay` staying 0 means no such position was seen.
        if (p.x > 1.5f && p.x < 59.5f) halfWay = p.x;
        return p.x > 59.99f;
    }));
    EXPECT_EQ(halfWay, 0.f);
}

// Client 2 starts loading before client 1 creates anything, so the creation and the call reach it
// while a load is under way.
TEST(NetworkComponents, aLevelLoadHoldsTheRoomsEventsUntilTheNewScenesObjectsHaveStarted) {
    ComponentRoom room;
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // Installed before LoadLevel, which depends on it to load the scene. Scene 90 is the arena
        // made by RegisterTemplates.
        NetworkLevelLoader::Install();
        n.LoadLevel(90);
        return 0;
    });
    room[0].Run([](NetworkClient& n, ClientRecorder&) {
        NetworkObjectFactory::Instantiate("ProbePlayer", {}, {});
        return n.FindView(1001)->RPC("Jump", RpcTarget::Others);
    });
    ASSERT_TRUE(SawEvent(room[1], "Jump ProbePlayer(Clone)"));
    // The exact list proves two things: the held events came after the arena's Start, and none was
    // lost or reordered.
    EXPECT_EQ(Events(room[1]), (std::vector<std::string>{"Start arena", "Awake ProbePlayer(Clone) mine=0",
                                                         "Jump ProbePlayer(Clone)"}));
}

TEST(NetworkComponents, aLateJoinersCopyRunsTheBufferedCallsInOrderAfterItsCreationAndNoLiveOnes) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        NetworkView* v = NetworkObjectFactory::Instantiate("ProbePlayer", {}, {})->GetComponent<NetworkView>();
        // Three calls in a row that differ in how they are kept: Costume and Quote are buffered
        // for later joiners, while Jump goes only to those present now.
        v->RPC("Costume", RpcTarget::OthersBuffered, {std::int32_t{7}});
        v->RPC("Jump", RpcTarget::Others);
        return v->RPC("Quote", RpcTarget::AllBuffered, {std::int32_t{3}});
    });
    ASSERT_TRUE(SawEvent(room[1], "Quote 3"));
    // On the sender only Quote runs, since both other targets leave the sender out.
    EXPECT_EQ(Events(room[0]), (std::vector<std::string>{"Awake ProbePlayer(Clone) mine=1", "Quote 3"}));
    // No handler of its own: the joiner's client builds the copies from the templates itself.
    TestClient& late = room.Join("p3", [](TestClient& c) {
        c.Run([](NetworkClient& n, ClientRecorder&) {
            n.SetObjectHandler(nullptr);
            return 0;
        });
    });
    // Quote was the last buffered call, so the replay is complete when it shows up.
    ASSERT_TRUE(SawEvent(late, "Quote 3"));
    // The predicate never holds, so this simply runs 30 frames, time for a wrongly replayed Jump
    // to appear before the log is compared.
    late.WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 30);
    EXPECT_EQ(Events(late), (std::vector<std::string>{"Awake ProbePlayer(Clone) mine=0", "Costume 7", "Quote 3"}));
}

TEST(NetworkComponents, aClientCannotActForAnotherThroughItsCopyOfTheOthersObject) {
    ComponentRoom room(3);
    room[0].Run([](NetworkClient&, ClientRecorder&) { return NetworkObjectFactory::Instantiate("ProbePlayer", {}, {}) != nullptr; });
    ASSERT_TRUE(SawEvent(room[1], "Awake ProbePlayer(Clone) mine=0"));
    ASSERT_TRUE(SawEvent(room[2], "Awake ProbePlayer(Clone) mine=0"));
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        NetworkView* v = ViewOnObjectOf(n, 1001);
        EXPECT_FALSE(v->IsMine());
        // "Jump" may be sent only on one's own view: the server drops it.
        v->RPC("Jump", RpcTarget::Others);
        // Only the owner may destroy it; the client refuses before sending.
        EXPECT_FALSE(NetworkObjectFactory::Destroy(v->gameObject()));
        // Player 2 is not the master, so closing the room is refused locally. The loop below
        // checks that the others still see it open.
        EXPECT_FALSE(n.SetRoomOpen(false));
        // A hit on another's view is allowed; it comes after the refused call on the
        // same ordered channel, so once it arrives the jump would have too.
        return v->RPC("TakeDmgMP", RpcTarget::Others,
                      {std::int32_t{10}, std::int32_t{2001}, Vector3{}, std::int32_t{1}, false});
    });
    // Checks the owner and the bystander alike, since a call with target Others would have reached
    // both.
    for (int i : {0, 2}) {
        ASSERT_TRUE(SawEvent(room[i], "TakeDmgMP 10 2001 0 1 0 from=2"));
        EXPECT_TRUE(Lines(Events(room[i]), "Jump").empty()) << i;
        EXPECT_TRUE(room[i].Run([](NetworkClient& n, ClientRecorder&) {
            return ViewOnObjectOf(n, 1001) != nullptr && n.CurrentRoom()->IsOpen();
        }));
    }
    // The refused destroy must not have removed the caller's own copy either.
    EXPECT_NE(room[1].Run([](NetworkClient& n, ClientRecorder&) { return ViewOnObjectOf(n, 1001); }), nullptr);
}

TEST(NetworkComponents, aRoomObjectsStreamPassesToTheNewMasterWhenTheOldOneLeaves) {
    ComponentRoom room(3);
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        GameObject* crate = NetworkObjectFactory::InstantiateRoomObject("ProbeCrate", {}, {});
        crate->GetComponent<CrateProbe>()->heat = 5;
        return crate->GetComponent<NetworkView>()->IsMine();
    });
    // Builds a wait predicate for one value. `h` is captured by copy because the predicate runs
    // after this call has returned.
    auto heatIs = [](float h) {
        return [h](NetworkClient& n, ClientRecorder&) {
            CrateProbe* c = PartOf<CrateProbe>(n, 1001);
            return c && c->heat == h;
        };
    };
    // Watches client 3, which is never master in this test and so has to follow first the old
    // master, then the new one.
    ASSERT_TRUE(room[2].WaitFor(heatIs(5)));
    room[0].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    // Waits until client 2 is master and owns the view before it writes. Before that the stream is
    // not its to send.
    ASSERT_TRUE(room[1].WaitFor([](NetworkClient& n, ClientRecorder&) {
        NetworkView* v = ViewOnObjectOf(n, 1001);
        return n.IsMasterClient() && v && v->IsMine() && v->IsRoomObject();
    }));
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // 9 differs from both the initial 0 and the old master's 5, so client 3 can get it only
        // from the new master's stream.
        PartOf<CrateProbe>(n, 1001)->heat = 9;
        return 0;
    });
    EXPECT_TRUE(room[2].WaitFor(heatIs(9)));
    // The one who left cleared every networked object locally, the room's own included.
    EXPECT_TRUE(room[0].WaitFor([](NetworkClient& n, ClientRecorder&) { return n.Views().empty(); }));
}

TEST(NetworkComponents, aPlainDestroyForgetsTheViewOnThisClientOnly) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) { return NetworkObjectFactory::Instantiate("ProbePlayer", {}, {}) != nullptr; });
    ASSERT_TRUE(SawEvent(room[1], "Awake ProbePlayer(Clone) mine=0"));
    room[1].Run([](NetworkClient& n, ClientRecorder&) {
        // The engine's own destroy, used on a copy this client does not own.
        // NetworkObjectFactory::Destroy would refuse here. The plain one works, but must stay
        // local.
        Object::Destroy(ViewOnObjectOf(n, 1001)->gameObject());
        return 0;
    });
    EXPECT_TRUE(room[1].WaitFor([](NetworkClient& n, ClientRecorder&) { return n.FindView(1001) == nullptr; }));
    // Ten more frames give a removal wrongly sent to the owner time to take effect before its
    // object is looked up.
    room[1].WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 10);
    EXPECT_NE(room[0].Run([](NetworkClient& n, ClientRecorder&) { return ViewOnObjectOf(n, 1001); }), nullptr);
}

TEST(NetworkComponents, positionSyncLeavesAnObjectThatWasNeverNetworkedWhereItIsPut) {
    ComponentRoom room;
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        // Built straight from the template, bypassing the factory, so its NetworkView never
        // belongs to a networked object.
        GameObject* go = Object::Instantiate(*Prefab::Find("SyncedPlayer"), {}, {});
        // The name is how the later Run calls find this object again, as no pointer is kept
        // between them.
        go->SetName("LocalDummy");
        return 0;
    });
    // A few frames first, so the sync component is already running when the object is moved. If it
    // held on to a starting position, it would pull the object back during the ten frames after
    // the move.
    room[0].WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 3);
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        GameObject::Find("LocalDummy")->transform()->SetPosition({5, 0, 5});
        return 0;
    });
    room[0].WaitFor([](NetworkClient&, ClientRecorder&) { return false; }, 10);
    EXPECT_EQ(room[0].Run([](NetworkClient&, ClientRecorder&) {
        return GameObject::Find("LocalDummy")->transform()->position();
    }), (Vector3{5, 0, 5}));
}
