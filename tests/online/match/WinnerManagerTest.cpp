// The victory podium on a small stage of its own: the free-for-all title and kills line,
// dressing a figure from the player's avatar (items on the head, never the beard; the four
// textures), name tags in team deathmatch, more winners than figures, players without an
// avatar, missing parts, and the fireworks' timing.

#include "online/match/WinnerManager.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"
#include "shared/VrelTemplate.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// The new object goes in as the parent's next child, and the figures are later read by child
// index, so the order of calls to this helper is part of the layout.
GameObject* Child(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

// A catalogue group of `count` items named "<group> i", each posed apart so a copy's pose
// tells where it came from.
Transform* Group(Transform* catalogue, const std::string& name, int count) {
    Transform* g = Child(catalogue, name)->transform();
    for (int i = 0; i < count; ++i) {
        GameObject* item = Child(g, name + " " + std::to_string(i));
        // Item 2 of a group, for example, sits at (0.02, 0.2, 0.03) turned 20 degrees about y.
        item->transform()->SetLocalPosition({0.01f * static_cast<float>(i), 0.2f, 0.03f});
        item->transform()->SetLocalEulerAngles({0.f, 10.f * static_cast<float>(i), 0.f});
        // Kept off, so that an active item on a figure's head shows the copy was switched on and
        // not just cloned.
        item->SetActive(false);
    }
    return g;
}

std::vector<std::shared_ptr<Texture2D>> Textures(int count) {
    std::vector<std::shared_ptr<Texture2D>> out;
    // The pictures are all alike, but each is an object of its own: the tests compare pointers to
    // tell which index was taken.
    for (int i = 0; i < count; ++i) out.push_back(std::make_shared<Texture2D>(2, 2));
    return out;
}

std::shared_ptr<AnimatorController> DanceGraph() {
    // Built on the first call and shared by all figures, since only the parameter values differ
    // between their animators.
    static const auto graph = [] {
        auto c = std::make_shared<AnimatorController>("Podium test");
        // The default lies outside the dances' range of 0 to 2, so a figure whose dance was not
        // set fails the range check instead of passing as dance 0.
        c->AddInt("DanceId", -1);
        c->AddLayer("Base Layer").AddState("Stand");
        return c;
    }();
    return graph;
}

// Sets up the managers, a catalogue and a stage of three figures and three firework points. Tests
// make players with Player, hand them to the podium, and read the result back through FigureAt,
// HeadOf, TagText and Shown. The stage starts switched off; a test that needs it running turns it
// on itself.
class Podium : public EngineFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the random dances the same on each run; the firework timing test
        // reseeds for itself.
        Random::InitState(62);
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        GameObject* cat = GameObject::Create("Catalogue");
        // The catalogue has to exist before Build, which hands this pointer to the podium. The
        // group sizes leave room for the highest ids the tests use, such as hat 3 of 4 and clothes
        // 6 of 8.
        catalogue = cat->AddComponent<VrelTemplate>([&](VrelTemplate& v) {
            v.HeadWears = Group(cat->transform(), "Hat", 4);
            v.Glasses = Group(cat->transform(), "Glasses", 3);
            v.Moustaches = Group(cat->transform(), "Moustache", 4);
            v.Beards = Group(cat->transform(), "Beard", 3);
            v.skins = Textures(3);
            v.clothes = Textures(8);
        });
        stage = GameObject::Create("Podium");
        // Off before the podium component is added, so the fireworks' time can be counted from the
        // moment a test switches the stage on.
        stage->SetActive(false);
        Build(3, 3);
        Step();
    }

    // `figures` figures as the podium's content lays them out, `points` firework points each
    // with a burst of its own.
    void Build(int figures, int points) {
        // A second call adds another WinnerManager to the same stage and points `podium` at it;
        // the earlier one stays there, but the helpers no longer look at it.
        podium = stage->AddComponent<WinnerManager>([&](WinnerManager& w) {
            w.vrelTemplate = catalogue;
            w.winnerName = Label("Title", "Winner");
            w.score = Label("Score", "Score");
            for (int i = 0; i < figures; ++i) w.players.emplace_back(Figure(i));
            for (int i = 0; i < points; ++i) {
                GameObject* point = Child(stage->transform(), "Firework " + std::to_string(i));
                point->transform()->SetLocalPosition({static_cast<float>(i) * 3.f, 12.f, -6.f});
                // The only particles are the 4 of the burst at time zero, and they live 0.2 s. The
                // count is therefore back at zero well before the shortest gap of 0.5 s, which
                // lets a test see a second firing as a new one.
                point->AddComponent<ParticleSystem>([](ParticleSystem& p) {
                    p.loop = false;
                    p.playOnAwake = false;
                    p.duration = 0.05f;
                    p.startLifetime = 0.2f;
                    p.rateOverTime = 0.f;
                    p.bursts = {{0.f, 4}};
                });
                w.bombPos.emplace_back(point->transform());
            }
        });
    }
    Text* Label(const std::string& name, const std::string& text) {
        return Child(stage->transform(), name)->AddComponent<Text>([&](Text& t) { t.SetText(text); });
    }
    // Child 0 the body with four materials, child 1 the armature with the head at 2,0,0,1,0,1,
    // child 2 the name tag (hidden) with its text first.
    Transform* Figure(int i) {
        GameObject* f = Child(stage->transform(), "Figure " + std::to_string(i));
        f->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(DanceGraph()); });
        Child(f->transform(), "Body")->AddComponent<SkinnedMeshRenderer>([](SkinnedMeshRenderer& r) {
            std::vector<std::shared_ptr<Material>> slots;
            // One material per slot, so a texture put on the wrong slot shows up in the costume
            // test.
            for (int s = 0; s < 4; ++s) slots.push_back(Material::Create("Mobile/Diffuse"));
            r.SetSharedMaterials(slots);
        });
        Transform* t = Child(f->transform(), "Armature")->transform();
        // Each step makes just enough children for its index to exist, then goes down into the
        // last. Step 2 makes Side, Side, Bone and enters the Bone at index 2; step 0 makes a
        // single Bone. The head ends up six levels below the armature with no children of its own.
        for (int step : {2, 0, 0, 1, 0, 1}) {
            for (int k = 0; k <= step; ++k) {
                Child(t, k == step ? "Bone" : "Side");
            }
            t = t->GetChild(step);
        }
        t->gameObject()->SetName("Head");
        GameObject* tag = Child(f->transform(), "Name Tag");
        Child(tag->transform(), "Name")->AddComponent<Text>();
        // Tag and figure both start hidden, so seeing either active means the podium switched it
        // on.
        tag->SetActive(false);
        f->SetActive(false);
        return f->transform();
    }

    // A player whose copy on this client wears `costume`; without `avatar` he has none.
    const NetPlayer& Player(const std::string& name, Costume costume = {}, bool avatar = true) {
        // The size is read before the new record goes in, so the players are numbered 2, 3, 4 and
        // so on in the order they are made.
        NetPlayer& p = records.emplace_back(NetworkClient::Get(), static_cast<int>(records.size()) + 2, name, false);
        if (!avatar) return p;
        GameObject* body = GameObject::Create(name + "'s avatar");
        body->SetActive(false);  // as the owner's copy keeps it
        AvatarIk* rig = body->AddComponent<AvatarIk>();
        *rig->myCostume = costume;
        // std::any gives its content back only for the exact type, so this has to be stored as a
        // Ref<GameObject> and not as a plain pointer.
        p.TagObject = Ref<GameObject>(body);
        return p;
    }

    Transform* FigureAt(int i) const { return podium->players[static_cast<std::size_t>(i)].get(); }
    // Follows the same child indices that Figure lays down, so the two lists must change together.
    // It checks nothing on the way and needs a figure whose armature is whole.
    static Transform* HeadOf(Transform* f) {
        Transform* t = f->GetChild(1);
        for (int step : {2, 0, 0, 1, 0, 1}) t = t->GetChild(step);
        return t;
    }
    static Text* TagText(Transform* f) { return f->GetChild(2)->GetChild(0)->gameObject()->GetComponent<Text>(); }
    int Shown() const {
        int n = 0;
        // The reference is tested first because a test may have destroyed the figure. activeSelf
        // is used since the stage itself is often off, which would make activeInHierarchy false
        // for a figure that was shown.
        for (const Ref<Transform>& f : podium->players) n += f && f->gameObject()->activeSelf();
        return n;
    }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    VrelTemplate* catalogue = nullptr;
    GameObject* stage = nullptr;
    WinnerManager* podium = nullptr;
    // A deque, because Player returns references into it and tests hold one while adding more
    // players; growth at the end leaves references to deque elements valid, where a vector could
    // move them.
    std::deque<NetPlayer> records;
};

// ---- the free-for-all title ------------------------------------------------------------

struct TitleCase {
    const char* name;
    bool hasKills;
    int kills;
    // The expected score text; "Score" is what Build put there, so it stands for a line left
    // untouched.
    const char* scoreLine;
};
// Zero kills and no kills property are separate cases: a property holding 0 must still be written
// out.
const TitleCase kTitles[] = {
    {"killsAreCounted", true, 7, "Kills : 7"},
    {"noKillsStillCounts", true, 0, "Kills : 0"},
    {"withoutTheKillsPropertyTheSceneTextStays", false, 0, "Score"},
};

class FreeForAllTitle : public Podium, public testing::WithParamInterface<TitleCase> {};

TEST_P(FreeForAllTitle, namesTheBestVrelAndPutsHimOnTheFirstFigure) {
    NetworkClient& net = NetworkClient::Get();
    net.SetNickName("Ann");
    if (GetParam().hasKills) {
        // Asserted, so that a refused property stops the test here instead of showing up later as
        // a wrong score line.
        ASSERT_TRUE(net.LocalPlayer().SetCustomProperties({{"Kills", GetParam().kills}}));
    }
    NetPlayer& me = net.LocalPlayer();
    GameObject* body = GameObject::Create("Ann's avatar");
    body->AddComponent<AvatarIk>();
    me.TagObject = Ref<GameObject>(body);
    stage->SetActive(true);
    // No mode is chosen beforehand: the case relies on the one a fresh LumoManager starts with
    // being free-for-all.
    podium->ShowWinner(me);
    EXPECT_EQ(podium->winnerName->text(), "Ann is the best vrel");
    EXPECT_EQ(podium->score->text(), GetParam().scoreLine);
    EXPECT_EQ(podium->playerC, 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(FigureAt(0)->gameObject()->activeSelf());
    EXPECT_FALSE(FigureAt(0)->GetChild(2)->gameObject()->activeSelf()) << "no name tag in free-for-all";
}

INSTANTIATE_TEST_SUITE_P(Table, FreeForAllTitle, testing::ValuesIn(kTitles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Podium, anotherModeLeavesThePodiumAsTheSceneHasIt) {
    lumo->selected_game_mode = 3;
    podium->ShowWinner(Player("Ann"));
    EXPECT_EQ(podium->winnerName->text(), "Winner");
    EXPECT_EQ(podium->score->text(), "Score");
    EXPECT_EQ(Shown(), 0);
    // The counter stays at zero too, so no figure was used up unseen.
    EXPECT_EQ(podium->playerC, 0);
}

// ---- dressing a figure -------------------------------------------------------------------

TEST_F(Podium, aFigureWearsTheCostumesItemsAndTexturesButNeverTheBeard) {
    // Shirt, trousers and shoes all index the same clothes list, so their ids differ to expose a
    // mix-up. Beard 2 exists in the catalogue's group of 3, so its absence below is not merely an
    // id out of range.
    const Costume c{.hatId = 2, .eyewearId = 1, .facialHair = 3, .beardId = 2, .skinId = 1, .shirtId = 4,
                    .pantId = 5, .shoesId = 6};
    podium->SetUpWinner(Player("Bob", c));
    Transform* f = FigureAt(0);
    ASSERT_TRUE(f->gameObject()->activeSelf());
    Transform* head = HeadOf(f);
    std::vector<std::string> worn;
    // The head bone starts empty, so its children are exactly what the podium put on, in the order
    // it did so.
    for (int i = 0; i < head->childCount(); ++i) {
        Transform* item = head->GetChild(i);
        worn.push_back(item->gameObject()->name());
        EXPECT_TRUE(item->gameObject()->activeSelf()) << item->gameObject()->name();
    }
    EXPECT_EQ(worn, (std::vector<std::string>{"Hat 2(Clone)", "Glasses 1(Clone)", "Moustache 3(Clone)"}));
    // Posed as the catalogue holds them.
    const Transform* hat = catalogue->HeadWears->GetChild(2);
    EXPECT_LT(Vector3::Distance(head->GetChild(0)->localPosition(), hat->localPosition()), 1e-5f);
    EXPECT_LT(Quaternion::Angle(head->GetChild(0)->localRotation(), hat->localRotation()), 0.01f);
    EXPECT_FALSE(hat->gameObject()->activeSelf()) << "the catalogue's own item stays put away";
    // The whole figure is searched, inactive objects included, so a beard that was attached
    // elsewhere or only hidden is found as well.
    for (Transform* t : f->gameObject()->GetComponentsInChildren<Transform>(true)) {
        EXPECT_EQ(t->gameObject()->name().rfind("Beard", 0), std::string::npos) << "a beard on the podium";
    }
    const std::vector<Material*> slots = f->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>()->materials();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0]->mainTexture(), catalogue->skins[1]);
    EXPECT_EQ(slots[1]->mainTexture(), catalogue->clothes[4]);
    EXPECT_EQ(slots[2]->mainTexture(), catalogue->clothes[5]);
    EXPECT_EQ(slots[3]->mainTexture(), catalogue->clothes[6]);
}

TEST_F(Podium, eachFigurePicksOneOfTheThreeDances) {
    // From here `podium` and FigureAt mean the new row of twelve.
    Build(12, 0);  // a second, larger row on the same stage
    std::array<int, 3> picked{};
    for (int i = 0; i < 12; ++i) podium->SetUpWinner(Player("P" + std::to_string(i)));
    for (int i = 0; i < 12; ++i) {
        const int id = FigureAt(i)->gameObject()->GetComponent<Animator>()->GetInteger("DanceId");
        // These two stop the test before a bad id, such as the default of -1, is used as an index
        // into `picked`.
        ASSERT_GE(id, 0) << i;
        ASSERT_LE(id, 2) << i;
        ++picked[static_cast<std::size_t>(id)];
    }
    // The product is zero as soon as one count is: 5, 4 and 3 give 60, but 7, 5 and 0 give 0. Even
    // picks would miss some dance in roughly one run of forty, so the check leans on the seed from
    // SetUp.
    EXPECT_GT(picked[0] * picked[1] * picked[2], 0) << "twelve figures, every dance danced";
}

struct TagCase {
    const char* name;
    bool weWon;
    Color colour;
};
const TagCase kTags[] = {
    {"blueOnTheWinnersClients", true, {0.f, 0.f, 1.f, 1.f}},
    {"redOnTheLosersClients", false, {1.f, 0.f, 0.f, 1.f}},
};

class TeamNameTag : public Podium, public testing::WithParamInterface<TagCase> {};

TEST_P(TeamNameTag, showsTheNicknameInTheLocalVerdictsColour) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    // The verdict belongs to this client, not to the player on the figure: the same Cid is blue or
    // red depending on it.
    gm->we_won = GetParam().weWon;
    podium->SetUpWinner(Player("Cid"));
    Transform* f = FigureAt(0);
    EXPECT_TRUE(f->GetChild(2)->gameObject()->activeSelf());
    EXPECT_EQ(TagText(f)->text(), "Cid");
    EXPECT_EQ(TagText(f)->color(), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Table, TeamNameTag, testing::ValuesIn(kTags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Podium, moreWinnersThanFiguresStopsAtTheLastFigure) {
    // The handler is not removed in this test, so it shares ownership of the counter instead of
    // referring to a local that would be gone if a later message came in.
    auto left = std::make_shared<int>(0);
    Debug::messageReceived().Add([left](const std::string& text, LogType) {
        *left += text.rfind("podium: no figure left for ", 0) == 0;
    });
    for (const char* name : {"A", "B", "C", "D", "E"}) podium->SetUpWinner(Player(name));
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(podium->playerC, 3);
    EXPECT_EQ(*left, 2) << "the two without a figure are told of in the log";
}

TEST_F(Podium, aPlayerWithoutAnAvatarHereIsSkippedAndLeavesHisFigureToTheNext) {
    auto lines = std::make_shared<std::vector<std::string>>();
    Debug::messageReceived().Add([lines](const std::string& text, LogType) {
        if (text.rfind("setting up ", 0) == 0) lines->push_back(text);
    });
    // Made first but set up third, after other players have been added to the records.
    const NetPlayer& gone = Player("Gone", {.hatId = 1});
    const Ref<GameObject> goneBody = *std::any_cast<Ref<GameObject>>(&gone.TagObject);
    // Destroyed at once, so the player still carries a reference, but to a dead object. That
    // differs from "Never", who carries none; both must be skipped.
    Object::DestroyImmediate(goneBody.get());  // he left: his copy went with him
    podium->SetUpWinner(Player("Ann", {.hatId = 1}));
    podium->SetUpWinner(Player("Never", {}, false));  // his copy was never made
    podium->SetUpWinner(gone);
    podium->SetUpWinner(Player("Dan", {.hatId = 3}));
    EXPECT_EQ(*lines, (std::vector<std::string>{"setting up Ann", "setting up Dan"}));
    // Only Ann and Dan moved the counter on, so Dan stands on figure 1 directly beside her.
    EXPECT_EQ(podium->playerC, 2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(HeadOf(FigureAt(1))->GetChild(0)->gameObject()->name(), "Hat 3(Clone)");
}

TEST_F(Podium, missingTextsCatalogueAndHeadBoneStillShowTheWinner) {
    podium->winnerName = nullptr;
    podium->score = nullptr;
    podium->vrelTemplate = nullptr;
    NetworkClient::Get().SetNickName("Ann");
    NetPlayer& me = NetworkClient::Get().LocalPlayer();
    GameObject* body = GameObject::Create("Ann's avatar");
    body->AddComponent<AvatarIk>();
    me.TagObject = Ref<GameObject>(body);
    podium->ShowWinner(me);
    EXPECT_TRUE(FigureAt(0)->gameObject()->activeSelf());
    // A figure whose armature lost its head.
    podium->vrelTemplate = catalogue;
    // Only the armature goes; the figure and its body stay, so there is still something to show
    // even though the hat has no head to go on.
    Object::DestroyImmediate(FigureAt(1)->GetChild(1)->gameObject());
    podium->SetUpWinner(Player("Bob", {.hatId = 2}));
    EXPECT_TRUE(FigureAt(1)->gameObject()->activeSelf());
    EXPECT_EQ(podium->playerC, 2);
    // And one that is gone altogether: its player is not shown, the next takes the next.
    Object::DestroyImmediate(FigureAt(2)->gameObject());
    podium->SetUpWinner(Player("Cid"));
    // Unlike a player without an avatar, a destroyed figure does use up its place: the counter
    // goes from 2 to 3 with nobody shown. Dee then finds no figure left, and it stays at 3.
    EXPECT_EQ(podium->playerC, 3);
    podium->SetUpWinner(Player("Dee"));
    EXPECT_EQ(podium->playerC, 3);
}

// ---- the fireworks -------------------------------------------------------------------------

// When each point's burst started, in seconds after the podium was shown; a point that fired
// twice shows twice.
std::vector<std::pair<int, float>> Fireworks(WinnerManager& w, GameObject* stage, float seconds,
                                             const std::function<void(float)>& step) {
    std::vector<std::pair<int, float>> fired;
    std::vector<bool> was(w.bombPos.size(), false);
    stage->SetActive(true);
    // Taken right after the stage goes on and before the first step, so the times count from the
    // showing.
    const float shown = Time::time();
    for (float t = 0.f; t < seconds; t += kDt) {
        step(kDt);
        for (std::size_t i = 0; i < w.bombPos.size(); ++i) {
            // Live particles stand for a burst under way. Only the change from none to some is
            // recorded, so a burst lasting several frames counts once, at the first frame it is
            // seen.
            const bool playing = w.bombPos[i]->gameObject()->GetComponent<ParticleSystem>()->particleCount() > 0;
            if (playing && !was[i]) fired.emplace_back(static_cast<int>(i), Time::time() - shown);
            was[i] = playing;
        }
    }
    return fired;
}

TEST_F(Podium, threeFireworksGoOffOneSecondInThenHalfASecondToASecondAndAHalfApartOnceEach) {
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Showing the podium again does not reset this counter, so without this line the second
        // seed onward would see no fireworks.
        podium->explosionId = 0;
        // The previous round left the stage on; it has to go off for Fireworks to really switch it
        // on again. Eight seconds then cover the slowest run, 1 + 1.5 + 1.5 = 4 s.
        stage->SetActive(false);
        const auto fired = Fireworks(*podium, stage, 8.f, [this](float dt) { Step(1, dt); });
        ASSERT_EQ(fired.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(fired[static_cast<std::size_t>(i)].first, i) << "in the points' order";
        EXPECT_NEAR(fired[0].second, 1.f, kDt * 1.5f);
        for (std::size_t i = 1; i < fired.size(); ++i) {
            const float gap = fired[i].second - fired[i - 1].second;
            // Bursts are noticed on whole frames, so a measured gap can differ slightly from the
            // drawn one at either end of the range.
            EXPECT_GE(gap, 0.5f - kDt * 1.5f) << i;
            EXPECT_LE(gap, 1.5f + kDt * 1.5f) << i;
        }
        EXPECT_EQ(podium->explosionId, 3);
        // No further call is left waiting after the third burst, so nothing could go off past the
        // last point.
        EXPECT_FALSE(podium->IsInvoking("MakeExplosion"));
    }
}

TEST_F(Podium, aPodiumShownAgainFiresNoMore) {
    const auto first = Fireworks(*podium, stage, 6.f, [this](float dt) { Step(1, dt); });
    ASSERT_EQ(first.size(), 3u);
    stage->SetActive(false);
    // Four seconds are plenty to notice a repeat, since a first burst would come one second in.
    const auto again = Fireworks(*podium, stage, 4.f, [this](float dt) { Step(1, dt); });
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(podium->explosionId, 3);
}

}  // namespace
