// The world's props: music boxes, light switches and the zombie lever (by hand and by a shot),
// the night figure (placing, the scare, the night-only trigger), hidden cassette spots, the
// push emitter, the test build's console and the leftovers that do nothing.

#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "CheatsFixture.h"
#include "director/BuildConsole.h"
#include "director/EditorDebug.h"
#include "director/Interactable.h"
#include "director/JumpScare.h"
#include "director/My.h"
#include "director/RunInEditor.h"
#include "director/Secret.h"
#include "director/ssss.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "platform/analytics/AnalyticsService.h"
#include "player/Grabber.h"
#include "shared/HitRoutes.h"

namespace {

// Props are built on demand by Prop and used either directly through Interact or through the hit
// routes by Shoot. The shared world they act on (fx, gm, lever, player, playerCam, ui) comes from
// the base fixture, so a test only adds the objects it needs.
class PropsTest : public CheatsFixture {
protected:
    // BuildCheats has to come first, because fx is written to below. The notes neither start by
    // themselves nor loop, so isPlaying() turns true only when something has played them.
    void SetUp() override {
        BuildCheats();
        notes = GameObject::Create("Music Notes")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
        });
        fx->musicPs = notes;
    }

    // The flags and voices are set in the initialiser, so the component has them from the start.
    // Any mix of flags is allowed, including none or all three, which the tests for a prop of no
    // kind and for the order of kinds rely on.
    Interactable* Prop(const char* name, bool music, bool light, bool zombie, int voices) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("Act");
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Interactable>([&](Interactable& i) {
            i.Music = music;
            i.switchLight = light;
            i.zombieSwitch = zombie;
            for (int k = 0; k < voices; ++k) i.voices.push_back(AudioClip::Create("voice", 4410, 1, 44100));
        });
    }
    // A shot from the gun handler that met the prop's collider at `point`.
    int Shoot(Interactable* prop, Vector3 point, HitSource source = HitSource::Gun) {
        // The row is looked up from the prop's object just as the given source would see it, then
        // delivered. ShotHit isn't told the source, so it is written into the hit afterwards;
        // without that a melee hit would go out under whatever source ShotHit set. The result is
        // Deliver's own count, 1 for a single prop.
        Collider* c = prop->GetComponent<Collider>();
        const HitRow& row = HitRoutes::Get().Find(source, *prop->gameObject());
        Hit h = ShotHit(row, {}, Vector3::zero, Vector3::forward, *c, point, -Vector3::forward);
        h.source = source;
        return HitRoutes::Get().Deliver(row, h);
    }

    // A push emitter at `at` streaming thin particles straight ahead (+z) at 4 m/s for 2 s.
    static GameObject* PushStream(Vector3 at, ParticleSystemSimulationSpace space) {
        // At 4 m/s for 2 s a particle reaches 8 m, and at 60 a second about 120 are alive once the
        // stream is full. Zero angle and zero radius keep them on one line, so a target placed on
        // the axis is sure to be met. The caller destroys the emitter.
        GameObject* emitter = GameObject::Create("Emitter");
        emitter->transform()->SetPosition(at);
        emitter->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.playOnAwake = true;
            p.rateOverTime = 60.f;
            p.startSpeed = 4.f;
            p.startLifetime = 2.f;
            p.startSize = 0.3f;
            p.shapeAngle = 0.f;
            p.shapeRadius = 0.f;
            p.simulationSpace = space;
        });
        emitter->AddComponent<ssss>();
        return emitter;
    }

    // Belongs to the engine's scene, not to the fixture; SetUp makes a new one for each test.
    ParticleSystem* notes = nullptr;
};

// ---- interactables ------------------------------------------------------------------------------

TEST_F(PropsTest, aMusicBoxSingsOneOfItsVoicesWithNotesWhereItWasUsed) {
    Interactable* box = Prop("Music Box", true, false, false, 3);
    // Sounds are counted as a difference, so whatever played while the world was built doesn't
    // matter. Three voices must still give one sound, not three.
    const int before = OneShots();
    box->Interact({3.f, 1.f, 2.f});
    EXPECT_EQ(OneShots(), before + 1);
    EXPECT_TRUE(notes->isPlaying());
    EXPECT_EQ(notes->transform()->position(), Vector3(3.f, 1.f, 2.f));
}

TEST_F(PropsTest, aSwitchTogglesItsThingAndClicksOnlyWithAVoice) {
    GameObject* lamp = GameObject::Create("Lamp");
    // Both passes share the lamp. Each uses its switch twice, which leaves the lamp on again for
    // the next pass. With no voice the count stays at before + 0, with one voice it becomes before
    // + 2.
    for (int voices : {0, 1}) {
        Interactable* sw = Prop("Switch", false, true, false, voices);
        sw->thingToSwitch = lamp;
        const int before = OneShots();
        sw->Interact(Vector3::zero);
        EXPECT_FALSE(lamp->activeSelf()) << voices;
        sw->Interact(Vector3::zero);
        EXPECT_TRUE(lamp->activeSelf()) << voices;
        EXPECT_EQ(OneShots(), before + 2 * voices) << "a switch without voices is silent";
        EXPECT_FALSE(notes->isPlaying()) << "only music boxes show notes";
    }
}

TEST_F(PropsTest, aSwitchFlipsFromWhatTheHierarchyShows) {
    GameObject* room = GameObject::Create("Room");
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetParent(room->transform(), false);
    // The lamp's own flag is still on here, but it is hidden through its parent. A switch that
    // flipped activeSelf() would turn the lamp off; flipping the state in the hierarchy turns it
    // on, which is what the check below tells apart.
    room->SetActive(false);
    Interactable* sw = Prop("Switch", false, true, false, 0);
    sw->thingToSwitch = lamp;
    sw->Interact(Vector3::zero);
    EXPECT_TRUE(lamp->activeSelf()) << "hidden by its room, so the switch shows it";
}

TEST_F(PropsTest, aPropOfNoKindDoesNothing) {
    // The prop gets voices and a thing to switch, so if nothing happens it is because no kind is
    // set and not because it lacks the data.
    Interactable* prop = Prop("Nothing", false, false, false, 2);
    GameObject* lamp = GameObject::Create("Lamp");
    prop->thingToSwitch = lamp;
    const int before = OneShots();
    prop->Interact(Vector3::zero);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(OneShots(), before);
    EXPECT_FALSE(notes->isPlaying());
    EXPECT_FALSE(gm->zombieMode);
}

TEST_F(PropsTest, theLeverPullsItsHandleAndStartsTheZombieMode) {
    Interactable* lev = Prop("Lever", false, false, true, 0);
    // For a lever the thing to switch is its handle: the object is moved to the pulled position
    // rather than hidden, and its transform ends up as the manager's zomBtn. The prop itself has
    // no voices, so both sounds counted below come from starting the mode.
    lev->thingToSwitch = lever->gameObject();
    const int before = OneShots();
    lev->Interact(Vector3::zero);
    EXPECT_EQ(lever->localPosition(), GameManager::kLeverPulled);
    EXPECT_TRUE(gm->zombieMode);
    EXPECT_EQ(gm->zomBtn.get(), lever);
    EXPECT_EQ(OneShots(), before + 2) << "the start sting and the button";
}

TEST_F(PropsTest, theMusicKindComesFirstWhenSeveralAreSet) {
    // Every kind is set and each has something to act on. The lamp staying on and the mode staying
    // off show that the kinds exclude each other, and that music is tested before the other two.
    Interactable* prop = Prop("Both", true, true, true, 1);
    GameObject* lamp = GameObject::Create("Lamp");
    prop->thingToSwitch = lamp;
    prop->Interact(Vector3::zero);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_FALSE(gm->zombieMode);
    EXPECT_TRUE(notes->isPlaying());
}

TEST_F(PropsTest, shotsAndSlapsAtActCollidersUseTheProp) {
    for (HitSource s : {HitSource::Gun, HitSource::Melee}) {
        Interactable* box = Prop("Music Box", true, false, false, 1);
        // The notes are shared by both passes and may still be playing from the first, so they are
        // stopped to make the check below speak for this hit alone.
        notes->Stop(true);
        EXPECT_EQ(Shoot(box, {1.f, 2.f, 3.f}, s), 1);
        EXPECT_TRUE(notes->isPlaying());
        EXPECT_EQ(notes->transform()->position(), Vector3(1.f, 2.f, 3.f)) << "the notes at the hit point";
    }
    // This prop is never used, only matched against the routes, so it needs no voices.
    const HitRow& row = HitRoutes::Get().Find(HitSource::Gun, *Prop("Any", true, false, false, 0)->gameObject());
    EXPECT_FLOAT_EQ(row.feedback.blink.g, 1.f) << "a green blink";
    EXPECT_FALSE(row.feedback.particles);
}

TEST_F(PropsTest, aShotAtTheLeverStartsTheMode) {
    Interactable* lev = Prop("Lever", false, false, true, 0);
    lev->thingToSwitch = lever->gameObject();
    // The same start as by hand, but reached through the route lookup and delivery, which shows
    // that the route works for each kind of prop and not just for music boxes.
    Shoot(lev, Vector3::zero);
    EXPECT_TRUE(gm->zombieMode);
}

TEST_F(PropsTest, theHudsInteractButtonUsesThePropInViewWithTheZeroVector) {
    // The button works on what the player's grabber has in view, so the player needs one on the
    // camera's object. The prop goes 3 m straight ahead of that camera.
    player->gb = playerCam->gameObject()->AddComponent<Grabber>();
    Interactable* box = Prop("Music Box", true, false, false, 1);
    const Vector3 ahead = playerCam->position() + playerCam->forward() * 3.f;
    box->transform()->SetPosition(ahead);
    // Moved away from the origin first; otherwise notes that were never moved could pass for notes
    // placed at the zero vector.
    notes->transform()->SetPosition({5.f, 5.f, 5.f});
    Step(2, kFrame);
    ui->Interact();
    EXPECT_TRUE(notes->isPlaying());
    EXPECT_EQ(notes->transform()->position(), Vector3::zero);
    EXPECT_EQ(Logged("Music Box"), 1) << "the object's name goes to the log";

    box->transform()->SetPosition(ahead + Vector3(0.f, 40.f, 0.f));  // out of view: nothing
    notes->Stop(true);
    Step(2, kFrame);
    ui->Interact();
    EXPECT_FALSE(notes->isPlaying());
}

// ---- the night figure ---------------------------------------------------------------------------

class FigureTest : public PropsTest {
protected:
    // The parent is switched off before the figure is attached, so the figure is inactive from the
    // moment its component is added and doesn't start until a test turns the night on. boundXZ
    // reads as lowest x, highest x, lowest z, highest z.
    void SetUp() override {
        PropsTest::SetUp();
        scares = GameObject::Create("Night Scares");
        scares->SetActive(false);
        fx->spookyStuff = scares;
        figureObj = GameObject::Create("Figure");
        figureObj->transform()->SetParent(scares->transform(), false);
        figureObj->SetTag("Spooky");
        figureObj->AddComponent<BoxCollider>()->SetIsTrigger(true);
        figure = figureObj->AddComponent<JumpScare>([](JumpScare& j) { j.boundXZ = {-10.f, 10.f, 40.f, 50.f}; });
    }
    // Hands the trigger message straight to the player with the zone's collider, so no test has to
    // walk the body there. The player is the receiver, not the figure, and nothing here checks
    // whether the zone is active: the caller must turn the night on first.
    void Enter(GameObject* zone) { ComponentEvents::TriggerEnter(*player, *zone->GetComponent<Collider>()); }

    GameObject* scares = nullptr;
    GameObject* figureObj = nullptr;
    JumpScare* figure = nullptr;
};

TEST_F(FigureTest, resetPutsItUnderTheNightScaresSomewhereInItsAreaAtItsHeight) {
    // A scare leaves the figure attached to the player, so Reset is tried from that state and has
    // to bring it back under the night scares.
    figure->transform()->SetParent(player->transform(), false);
    // The place is random, so the bounds are checked over many draws. Only x and z vary; the
    // height must come out as 4 every time.
    for (int i = 0; i < 50; ++i) {
        figure->Reset();
        const Vector3 p = figure->transform()->position();
        EXPECT_EQ(figure->transform()->parent(), scares->transform());
        EXPECT_GE(p.x, -10.f);
        EXPECT_LE(p.x, 10.f);
        EXPECT_GE(p.z, 40.f);
        EXPECT_LE(p.z, 50.f);
        EXPECT_FLOAT_EQ(p.y, 4.f);
    }
}

TEST_F(FigureTest, byDayItsHiddenWithItsParentAndTheBodyNeverGetsItsTrigger) {
    // Physics delivers no trigger to an inactive object: the figure never starts either.
    EXPECT_FALSE(figureObj->activeInHierarchy());
    Run(1.f);
    EXPECT_EQ(figure->anim.get(), nullptr) << "its start waits for the night";
}

TEST_F(FigureTest, atNightTheBodyWalkingInMakesItJumpTwelveMetresAheadWithinTwoSeconds) {
    scares->SetActive(true);
    // Gives the figure, active only from now on, time to start before the body walks in.
    Run(0.1f);
    const int before = OneShots();
    Enter(figureObj);
    // The flag is set at the entry itself, while the jump may still be up to two seconds away.
    EXPECT_TRUE(player->scared);
    // The longest delay is 2 s; the extra 0.05 s leaves room for the frame in which the jump is
    // carried out.
    Run(2.05f);
    // Being a child of the player at a fixed local offset, the figure stays in front of the body
    // however it moves or turns.
    EXPECT_EQ(figure->transform()->parent(), player->transform());
    EXPECT_EQ(figure->transform()->localPosition(), JumpScare::kScareOffset);
    EXPECT_EQ(figure->transform()->localRotation(), Quaternion::identity);
    EXPECT_EQ(OneShots(), before + 1) << "the scream";
}

TEST_F(FigureTest, theScareComesAWholeZeroOneOrTwoSecondsAfterTheEntry) {
    scares->SetActive(true);
    Run(0.1f);
    std::set<int> delays;
    for (int trial = 0; trial < 30; ++trial) {
        // Each trial needs the state from before an entry: the figure off the player, the player
        // not scared, and no delayed BeBrave left over from the last entry, which could otherwise
        // clear the flag in the middle of a later trial.
        figure->Reset();
        player->BeBrave();
        player->CancelInvoke("BeBrave");
        Enter(figureObj);
        float t = 0.f;
        // The limit of 4 s ends the loop if the figure never comes. The trial then records a 4,
        // which fails the comparison of the set below.
        while (figure->transform()->parent() != player->transform() && t < 4.f) {
            Step(1, kFrame);
            t += kFrame;
        }
        // The measured time is a number of whole frames, so it is rounded to the nearest second
        // and must lie close to it: 1.02 s gives 1 and passes, 1.5 s would not.
        const int whole = static_cast<int>(std::lround(t));
        EXPECT_NEAR(t, static_cast<float>(whole), 0.03f) << "trial " << trial;
        delays.insert(whole);
    }
    // If the three delays are equally likely, the chance that 30 trials miss one of them is about
    // 3 * (2/3)^30, under one in fifty thousand.
    EXPECT_EQ(delays, (std::set<int>{0, 1, 2}));
}

TEST_F(FigureTest, aSecondEntryWithinThreeSecondsScaresOnce) {
    scares->SetActive(true);
    Run(0.1f);
    int scaresCount = 0;
    // Scares are counted through the log line "scared". The comparison adds 1 for an exact match
    // and 0 for any other message.
    const std::uint64_t token = Debug::messageReceived().Add([&](const std::string& t, LogType) { scaresCount += t == "scared"; });
    Enter(figureObj);
    Run(0.5f);
    Enter(figureObj);
    // The second entry comes at 0.5 s, so a scare of its own would be due by 2.5 s at the latest.
    // Running on to 3.1 s in all leaves it time to show up in the count.
    Run(2.6f);
    EXPECT_EQ(scaresCount, 1);
    // The listener holds a reference to the local counter, so it must be gone before the test
    // returns.
    Debug::messageReceived().Remove(token);
}

// ---- cassettes ----------------------------------------------------------------------------------

class CassetteTest : public PropsTest {
protected:
    // The order of the children matters: the spot shows the first child, so the tape is attached
    // before the label. The tape starts hidden, so that its showing up can only come from the
    // spot.
    void SetUp() override {
        PropsTest::SetUp();
        GameObject* spotObj = GameObject::Create("Spot");
        spotObj->AddComponent<BoxCollider>()->SetIsTrigger(true);
        spot = spotObj->AddComponent<Secret>();
        deck = GameObject::Create("Deck");
        deck->SetTag("Tv");
        deck->AddComponent<BoxCollider>();
        tape = GameObject::Create("Tape");
        tape->transform()->SetParent(deck->transform(), false);
        tape->SetActive(false);
        GameObject::Create("Label")->transform()->SetParent(deck->transform(), false);
    }
    // Here the spot receives the trigger message and the object brought in is the other side, the
    // reverse of the night figure's Enter.
    void Bring(GameObject* go) { ComponentEvents::TriggerEnter(*spot, *go->GetComponent<Collider>()); }
    // Counts the lines of the analytics log that hold the event's name, reading the file afresh
    // each time. A file that can't be opened gives 0. Earlier entries may be in the log, so the
    // tests compare with a count taken before.
    int Reported() const {
        std::ifstream in(AnalyticsService::Instance().logPath());
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("Cassette Found") != std::string::npos;
        return n;
    }

    Secret* spot = nullptr;
    GameObject* deck = nullptr;
    GameObject* tape = nullptr;
};

TEST_F(CassetteTest, aTvObjectShowsItsFirstChildAndReportsOnEveryEntry) {
    const int before = Reported();
    Bring(deck);
    EXPECT_TRUE(tape->activeSelf());
    EXPECT_EQ(Reported(), before + 1);
    Bring(deck);
    EXPECT_EQ(Reported(), before + 2) << "carried out and back in: found again";
}

TEST_F(CassetteTest, otherObjectsAreIgnored) {
    // Everything but the tag is as in the test above, so the tag alone decides.
    deck->SetTag("Phzx");
    const int before = Reported();
    Bring(deck);
    EXPECT_FALSE(tape->activeSelf());
    EXPECT_EQ(Reported(), before);
}

TEST_F(CassetteTest, thePlayerLetsGoOfWhatIsHeld) {
    GameObject* probeObj = GameObject::Create("Probe");
    Grabber* g = probeObj->AddComponent<Grabber>();
    player->gb = g;
    // The flag is set by hand and nothing is really held; the test covers only that the spot makes
    // the player's grabber let go.
    g->IsGrabbing = true;
    Bring(deck);
    EXPECT_FALSE(g->IsGrabbing);
}

// ---- the push emitter ---------------------------------------------------------------------------

TEST_F(PropsTest, particlesPushBodiesAwayFromTheEmitterWithForceFive) {
    // There is no particle system on this emitter. The collision messages are sent by hand, so the
    // force of a single hit can be measured.
    GameObject* emitter = GameObject::Create("Emitter");
    emitter->transform()->SetPosition({0.f, 50.f, 0.f});
    emitter->AddComponent<ssss>();
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag("Phzx");
    // The ball lies (3, 4, 0) from the emitter, a distance of 5, so the direction of the push is
    // exactly (0.6, 0.8, 0).
    ball->transform()->SetPosition({3.f, 54.f, 0.f});
    Rigidbody* body = ball->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(1.f);
        b.SetUseGravity(false);
    });
    // The wall has no body, so it also covers an object that can be logged but not pushed.
    GameObject* wall = GameObject::Create("Wall");
    wall->SetTag("Untagged");
    int tags = 0;
    const std::uint64_t token = Debug::messageReceived().Add([&](const std::string& t, LogType) { tags += t == "Phzx" || t == "Untagged"; });
    emitter->GetComponent<ssss>()->OnParticleCollision(*ball);
    emitter->GetComponent<ssss>()->OnParticleCollision(*wall);
    emitter->GetComponent<ssss>()->OnParticleCollision(*wall);  // met again: pushed, not logged again
    Step(1, kFrame);
    // One fixed step of 5 N on 1 kg along (3, 4, 0) / 5.
    const Vector3 v = body->velocity();
    // The push is a force spread over the step, not an impulse: with a step of 0.02 s it gives
    // 0.06 m/s along x, where an impulse of 5 would give 3 m/s.
    EXPECT_NEAR(v.x, 0.6f * 5.f * Time::fixedDeltaTime(), 1e-3f);
    EXPECT_NEAR(v.y, 0.8f * 5.f * Time::fixedDeltaTime(), 1e-3f);
    EXPECT_EQ(tags, 2) << "every object's tag is logged, once";
    Debug::messageReceived().Remove(token);
}

TEST_F(PropsTest, liveParticlesFindWhatTheyTouch) {
    // Both simulation spaces: a local stream's particles are placed through the emitter first.
    for (ParticleSystemSimulationSpace space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        // The two passes run 20 m apart along x. A local stream whose particles were not placed
        // through the emitter would run near the origin and miss the ball.
        const float x = space == ParticleSystemSimulationSpace::World ? 0.f : 20.f;
        GameObject* emitter = PushStream({x, 50.f, 0.f}, space);
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({x, 50.f, 3.f});  // in the stream, 3 m ahead
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        Rigidbody* body = ball->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
        ball->SetTag("Phzx");
        int lines = 0;
        const std::uint64_t token = Debug::messageReceived().Add([&](const std::string& t, LogType) { lines += t == "Phzx"; });
        // The ball's near side is 2.5 m ahead, which the first particles reach after about 0.63 s,
        // so the rest of the run is many steps of contact.
        Run(1.5f);
        Debug::messageReceived().Remove(token);
        EXPECT_GT(body->velocity().z, 0.f) << "pushed on along the stream, space " << static_cast<int>(space);
        EXPECT_EQ(lines, 1) << "a stream touching the ball every step logs its tag once, not every step";
        Object::DestroyImmediate(emitter);
        Object::DestroyImmediate(ball);
    }
}

TEST_F(PropsTest, aStreamStillMeetsWhatItHasLoggedOnceThereIsSomethingToDo) {
    // The stream skips bodiless objects whose tag it has logged: one that gains a body must be
    // pushed from then on, and one that comes into the stream later must still be logged.
    GameObject* emitter = PushStream({40.f, 50.f, 0.f}, ParticleSystemSimulationSpace::World);
    // A plate 2 m wide and high across the stream and 0.2 m thick, centred on its axis, with a
    // collider but no body.
    auto slab = [](const char* name, const char* tag, float z) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        go->transform()->SetPosition({40.f, 50.f, z});
        go->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 0.2f});
        return go;
    };
    GameObject* wall = slab("Wall", "Wall", 3.f);
    // Reading a tag that was never logged gives 0, so a missing line fails its check cleanly.
    std::map<std::string, int> lines;
    const std::uint64_t token = Debug::messageReceived().Add([&](const std::string& t, LogType) { ++lines[t]; });
    // The wall's face is 2.9 m ahead and is reached after about 0.73 s, so it has been met and
    // logged well before the body is added.
    Run(1.5f);
    EXPECT_EQ(lines["Wall"], 1) << "the wall is met and logged";

    Rigidbody* body = wall->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    // The fence's face is 1.4 m ahead, a flight of 0.35 s, so one second is enough to meet it even
    // with newly emitted particles.
    GameObject* fence = slab("Fence", "Fence", 1.5f);
    Run(1.f);
    Debug::messageReceived().Remove(token);
    EXPECT_GT(body->velocity().z, 0.f) << "the logged wall, now on a body, is pushed";
    EXPECT_EQ(lines["Fence"], 1) << "a new object in the stream is logged once";
    EXPECT_EQ(lines["Wall"], 1) << "and the wall is not logged again";
    Object::DestroyImmediate(emitter);
    Object::DestroyImmediate(wall);
    Object::DestroyImmediate(fence);
}

// ---- the console and the leftovers --------------------------------------------------------------

TEST_F(PropsTest, theConsoleShowsEachMessageUntilItIsDisabled) {
    GameObject* go = GameObject::Create("Console");
    Text* text = go->AddComponent<Text>();
    // The text is handed over in the initialiser, so the console has somewhere to write from its
    // first message on.
    BuildConsole* console = go->AddComponent<BuildConsole>([&](BuildConsole& c) { c.errotxt = text; });
    Debug::Log("first");
    // The shown text is the message, a line break and then the stack. A plain log has an empty
    // stack here, which leaves the break at the end; output keeps the message alone.
    EXPECT_EQ(text->text(), "first\n");
    Debug::LogError("second");
    EXPECT_EQ(console->output, "second");
    EXPECT_EQ(text->text(), "second\n") << "each message replaces the last, whatever its kind";
    // Called directly, because this is the way to give it a stack that isn't empty.
    console->HandleLog("line", "at Frame()", LogType::Warning);
    EXPECT_EQ(text->text(), "line\nat Frame()");
    // While disabled the console misses messages for good: "third" doesn't appear later, and
    // enabling it again only picks up from "fourth".
    console->SetEnabled(false);
    Debug::Log("third");
    EXPECT_EQ(text->text(), "line\nat Frame()");
    console->SetEnabled(true);
    Debug::Log("fourth");
    EXPECT_EQ(text->text(), "fourth\n");
    Object::DestroyImmediate(go);
    Debug::Log("after");  // nobody listens any more
}

TEST_F(PropsTest, theLeftoversDoNothing) {
    GameObject* go = GameObject::Create("Leftovers");
    GameObject* child = GameObject::Create("Crate");
    child->transform()->SetParent(go->transform(), false);
    // Gives GetRigidbodies a body below its object to find; that body must still be there at the
    // end.
    child->AddComponent<Rigidbody>();
    go->AddComponent<EditorDebug>()->GetRigidbodies();
    go->AddComponent<RunInEditor>()->FixTrees();
    go->AddComponent<My>()->Log("hello");
    Step(1, kFrame);
    EXPECT_NE(child->GetComponent<Rigidbody>(), nullptr);
}

}  // namespace
