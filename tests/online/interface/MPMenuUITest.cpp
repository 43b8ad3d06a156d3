// The online menu on a small stage of its own, offline: the map ring and mode frame, the
// panels' booleans and viewpoints, the chest tap, the camera's glide and sway, the turntable
// under a finger, the light rays, the private-code rule before anything is sent, the
// connection window during a region change and the connecting text.

#include "online/interface/MPMenuUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/match/LumoFixture.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"
#include "support/EngineFixture.h"
#include "support/OnlineTestSupport.h"

namespace {

using DC = DefaultControls;

// Used both as the turntable's layer number and, shifted into a bit, as the menu's touch mask; the
// two must stay in step.
constexpr int kTurntableLayer = 9;
// SetBools and BoolsOn look at these names only. A panel boolean missing from this list would
// change without a test noticing.
constexpr const char* kPanelBools[] = {"ShowBasic", "ShowCC", "ShowLD", "ShowChest", "ShowPM"};

// Builds the menu with everything it refers to and runs its first frame, so each test starts with
// the main panel shown and the camera aimed at viewpoint 0. Tests act through menu or through fed
// touches and read the animator's booleans, the transforms and the connection client's fields.
class MenuStage : public EngineFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the random sway and the generated nickname the same on every run.
        Random::InitState(7);
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();

        GameObject* camObj = GameObject::Create("Menu Camera");
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        camObj->transform()->SetPosition({0.f, 1.f, -10.f});
        // The sway moves a child in the camera's local space, so it can be measured apart from the
        // camera's own glide.
        sway = GameObject::Create("Sway")->transform();
        sway->SetParent(camObj->transform(), false);

        for (int i = 0; i < 6; ++i) {
            Transform* t = GameObject::Create("View " + std::to_string(i))->transform();
            // Viewpoint 0 comes out at (0, 1, -10), exactly where the camera stands, so the camera
            // has nothing to glide to until a test picks another target. Viewpoint 5 is at (10, 6,
            // -5).
            t->SetPosition({static_cast<float>(i) * 2.f, 1.f + static_cast<float>(i), -10.f + static_cast<float>(i)});
            views.push_back(t);
        }

        // The menu is handed no reference to this object below; a tap reaches it through its
        // collider. It stands on the other side of the view from the turntable, so the two do not
        // overlap on screen.
        chest = GameObject::Create("Chest");
        chest->transform()->SetPosition({3.f, 1.f, 0.f});
        chest->AddComponent<BoxCollider>();
        vrel = GameObject::Create("Vrel");
        vrel->transform()->SetPosition({-3.f, 1.f, 0.f});
        vrel->SetLayer(kTurntableLayer);
        vrel->AddComponent<BoxCollider>();
        rays = GameObject::Create("Rays")->transform();
        // Tilted, so that the object's own forward axis differs from every world axis and a turn
        // about the wrong one would show.
        rays->SetEulerAngles({30.f, 45.f, 0.f});

        GameObject* canvas = DC::CreateCanvas("Lobby", {1280.f, 720.f});
        ring = DC::Place(DC::CreateUIObject("Map Ring", canvas), {0.f, 0.f}, {0.f, 0.f}, {}, {200.f, 100.f});
        frame = DC::Place(DC::CreateUIObject("Mode Frame", canvas), {0.f, 0.f}, {0.f, 0.f}, {}, {300.f, 100.f});
        code = DC::CreateInputField(canvas, "Room Code", "");
        name = DC::CreateInputField(canvas, "Name", "");
        error = DC::CreateUIObject("Error", canvas);
        error->SetActive(false);
        joinProg = DC::CreateUIObject("Join Progress", canvas);
        // Has to be the first child of the progress window, because the tests read the message
        // through GetChild(0).
        DC::CreateText(joinProg, "Message", "");
        joinProg->SetActive(false);
        disconnect = DC::CreateUIObject("Disconnected", canvas);
        // This text is the base that the dots are added to.
        connecting = DC::CreateText(disconnect, "Message", "Connecting To Server");
        privateButton = DC::CreateUIObject("Private Match", canvas);

        auto graph = std::make_shared<AnimatorController>();
        // Only the main panel's boolean starts on.
        for (const char* b : kPanelBools) graph->AddBool(b, std::string(b) == "ShowBasic");
        menuObject = GameObject::Create("Online Menu");
        menuObject->AddComponent<Animator>()->SetRuntimeAnimatorController(graph);
        // With playing on awake switched off, a playing source can only mean that the menu started
        // a sound.
        menuObject->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        // A child of the menu object that a test can switch off while the menu itself keeps
        // running.
        panels = GameObject::Create("Panels");
        panels->transform()->SetParent(menuObject->transform(), false);
        menu = menuObject->AddComponent<MPMenuUI>([&](MPMenuUI& m) {
            m.camtargets.assign(views.begin(), views.end());
            m.myCamera = camObj->transform();
            m.leVrel = vrel->transform();
            m.vrelmask = 1 << kTurntableLayer;
            m.rays = rays;
            m.mapRing = ring;
            m.mode_selection_frame = frame;
            m.privateRoomName = code;
            m.namefield = name;
            m.errorWindow = error;
            m.joinProg = joinProg;
            m.disconnectWIndow = disconnect;
            m.connectingTxt = connecting;
            m.privateMatch = privateButton;
            // 4410 samples at 44100 a second last a tenth of a second, long enough to be still
            // playing when a test looks right after the call.
            m.swoosh = AudioClip::Create("swoosh", 4410, 1, 44100);
            m.camSpeed = 2.f;
        });
        anim = menuObject->GetComponent<Animator>();
        // The menu's first frame runs here, after all references are in place, so the tests see a
        // started menu.
        Step();
    }

    void TearDown() override {
        // A test that stops early may leave a finger down; releasing it here keeps it from
        // reaching the next test.
        InputFeed::ReleaseAll();
        EngineFixture::TearDown();
    }

    Vector2 OnScreen(const GameObject* go) const {
        // Projects through the camera as it stands now, so the point has to be worked out again
        // once the camera has moved.
        const Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
        return {p.x, p.y};
    }
    // Turns the menu's current target back into its index, or -1 when it is none of the
    // viewpoints.
    int View() const {
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (menu->camTarget.get() == views[i]) return static_cast<int>(i);
        }
        return -1;
    }
    void SetBools(std::initializer_list<const char*> on) {
        // Everything is cleared first, so exactly the listed booleans are on afterwards.
        for (const char* b : kPanelBools) anim->SetBool(b, false);
        for (const char* b : on) anim->SetBool(b, true);
    }
    std::set<std::string> BoolsOn() const {
        std::set<std::string> on;
        for (const char* b : kPanelBools) {
            if (anim->GetBool(b)) on.insert(b);
        }
        return on;
    }
    void Tap(Vector2 p) {
        InputFeed::PointerDown(0, p);
        // A frame runs between press and release; without it the menu would never see the finger
        // down.
        Step();
        InputFeed::PointerUp(0, p);
        Step();
    }
    bool SwooshPlayed() const { return menuObject->GetComponent<AudioSource>()->isPlaying(); }

    LumoManager* lumo = nullptr;
    Camera* cam = nullptr;
    Transform* sway = nullptr;
    std::vector<Transform*> views;
    GameObject* chest = nullptr;
    GameObject* vrel = nullptr;
    Transform* rays = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* frame = nullptr;
    InputField* code = nullptr;
    InputField* name = nullptr;
    GameObject* error = nullptr;
    GameObject* joinProg = nullptr;
    GameObject* disconnect = nullptr;
    Text* connecting = nullptr;
    GameObject* privateButton = nullptr;
    GameObject* menuObject = nullptr;
    GameObject* panels = nullptr;
    MPMenuUI* menu = nullptr;
    Animator* anim = nullptr;
};

// ---- map and mode markers --------------------------------------------------------------

struct MarkerCase {
    const char* name;
    int id;
    Vector2 at;
};

// Any number other than 0 or 1 puts the ring on the third map's place, negative ones included.
const MarkerCase kMaps[] = {
    {"noobTown", 0, {23.f, 132.f}},  {"jackStreet", 1, {252.f, 132.f}}, {"parkour", 2, {485.f, 132.f}},
    {"pastTheLast", 3, {485.f, 132.f}}, {"negative", -1, {485.f, 132.f}},
};
const MarkerCase kModes[] = {{"freeForAll", 1, {15.f, 125.f}}, {"teamDeathmatch", 2, {15.f, 0.f}}};

class MapRingTest : public MenuStage, public testing::WithParamInterface<MarkerCase> {};
class ModeFrameTest : public MenuStage, public testing::WithParamInterface<MarkerCase> {};

TEST_P(MapRingTest, ringMarksTheMapAndTheConnectionClientKeepsIt) {
    menu->SelectMap(GetParam().id);
    EXPECT_EQ(ring->anchoredPosition(), GetParam().at);
    // The number is passed on as given: 3 and -1 reach the connection client unchanged although
    // the ring shows the third map.
    EXPECT_EQ(lumo->selectedMapId, GetParam().id);
}

TEST_P(ModeFrameTest, frameMarksTheModeAndTheConnectionClientKeepsIt) {
    menu->SelectGameMode(GetParam().id);
    EXPECT_EQ(frame->anchoredPosition(), GetParam().at);
    // The mode is kept in two places, the menu and the connection client, and both must follow a
    // selection.
    EXPECT_EQ(menu->game_mode, GetParam().id);
    EXPECT_EQ(lumo->selected_game_mode, GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(Table, MapRingTest, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Table, ModeFrameTest, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- panels ----------------------------------------------------------------------------

struct PanelCase {
    const char* name;
    std::initializer_list<const char*> before;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*act)(MPMenuUI&);
    std::set<std::string> after;
    int view;  // the viewpoint afterwards; the test starts on viewpoint 3
    bool swoosh;
};

// Customisation moves the camera both ways, to 1 and back to 0, while the loadout and the private
// options leave it alone. The last two rows call the same method: it flips ShowPM, so the outcome
// depends on the state before. ShowBasicMenu and CloseMorviChest make no sound.
const PanelCase kPanels[] = {
    {"openingCustomisationLeavesTheMainPanel", {"ShowBasic"}, [](MPMenuUI& m) { m.OpenMorvi(true); }, {"ShowCC"}, 1, true},
    {"closingCustomisationBringsItBack", {"ShowCC"}, [](MPMenuUI& m) { m.OpenMorvi(false); }, {"ShowBasic"}, 0, true},
    {"openingTheLoadoutKeepsTheView", {"ShowBasic"}, [](MPMenuUI& m) { m.OpenLoadout(true); }, {"ShowLD"}, 3, true},
    {"closingTheLoadout", {"ShowLD"}, [](MPMenuUI& m) { m.OpenLoadout(false); }, {"ShowBasic"}, 3, true},
    {"leavingTheChest", {"ShowChest"}, [](MPMenuUI& m) { m.CloseMorviChest(); }, {"ShowBasic"}, 0, false},
    {"hidingTheMainPanel", {"ShowBasic", "ShowPM"}, [](MPMenuUI& m) { m.ShowBasicMenu(false); }, {"ShowPM"}, 3, false},
    {"showingTheMainPanel", {}, [](MPMenuUI& m) { m.ShowBasicMenu(true); }, {"ShowBasic"}, 3, false},
    {"openingPrivateOptions", {"ShowBasic"}, [](MPMenuUI& m) { m.ShowPrivateMatchOptions(); }, {"ShowBasic", "ShowPM"}, 3, true},
    {"closingPrivateOptions", {"ShowBasic", "ShowPM"}, [](MPMenuUI& m) { m.ShowPrivateMatchOptions(); }, {"ShowBasic"}, 3, true},
};

class PanelTest : public MenuStage, public testing::WithParamInterface<PanelCase> {};

TEST_P(PanelTest, setsItsBooleansAndViewpoint) {
    const PanelCase& c = GetParam();
    // No row leads to a change that ends on 3, so a 3 afterwards means the view was not touched.
    menu->SetCamtarget(3);
    SetBools(c.before);
    c.act(*menu);
    // No frame runs between the call and the checks: the booleans, the target and the sound must
    // all be set within the call.
    EXPECT_EQ(BoolsOn(), c.after);
    EXPECT_EQ(View(), c.view);
    EXPECT_EQ(SwooshPlayed(), c.swoosh);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelTest, testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuStage, thePrivateMatchButtonIsPressedOnlyWhileItsOptionsAreOpen) {
    // The first call opens the options and the second closes them, so the button has to return to
    // full size.
    menu->ShowPrivateMatchOptions();
    EXPECT_FLOAT_EQ(privateButton->transform()->localScale().x, 0.95f);
    EXPECT_FLOAT_EQ(privateButton->transform()->localScale().y, 0.95f);
    menu->ShowPrivateMatchOptions();
    EXPECT_FLOAT_EQ(privateButton->transform()->localScale().x, 1.f);
}

TEST_F(MenuStage, anUnknownViewpointKeepsTheCameraOnItsWay) {
    menu->SetCamtarget(2);
    const std::size_t before = errors.size();
    // The six viewpoints are numbered 0 to 5, so -1 and 6 lie just outside at either end. Each
    // refusal logs one error and keeps the previous target.
    for (int id : {-1, 6, 40}) {
        menu->SetCamtarget(id);
        EXPECT_EQ(View(), 2) << id;
    }
    EXPECT_EQ(errors.size(), before + 3);
}

// ---- the chest tap ----------------------------------------------------------------------

struct ChestCase {
    const char* name;
    std::initializer_list<const char*> before;
    std::set<std::string> after;
};

// The tap closes the main panel if it is up, and customisation only if the main panel is not. The
// loadout's boolean is left on.
const ChestCase kChest[] = {
    {"fromTheMainPanel", {"ShowBasic"}, {"ShowChest"}},
    {"fromCustomisationClosesIt", {"ShowCC"}, {"ShowChest"}},
    {"fromTheLoadoutLeavesItOpen", {"ShowLD"}, {"ShowLD", "ShowChest"}},
    // Only the main panel goes when both are up.
    {"fromTheMainPanelOverCustomisation", {"ShowBasic", "ShowCC"}, {"ShowCC", "ShowChest"}},
};

class ChestTapTest : public MenuStage, public testing::WithParamInterface<ChestCase> {};

TEST_P(ChestTapTest, opensTheChestViewAndTheCameraGlidesThere) {
    SetBools(GetParam().before);
    Tap(OnScreen(chest));
    EXPECT_EQ(BoolsOn(), GetParam().after);
    EXPECT_EQ(View(), 5);
    // Two seconds of frames let the glide settle; the camera nears its target gradually and is not
    // expected to arrive at once.
    Step(120);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), views[5]->position()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, ChestTapTest, testing::ValuesIn(kChest),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuStage, theChestAnswersOnlyItsOwnColliderAndOnlyWhileThePanelsAreUp) {
    Tap(OnScreen(vrel));  // something else
    Tap({5.f, 5.f});      // nothing at all
    EXPECT_EQ(BoolsOn(), std::set<std::string>{"ShowBasic"});
    EXPECT_EQ(View(), 0);

    // The menu object stays active and its camera still works, so it is the hidden panels alone
    // that must stop the tap.
    panels->SetActive(false);
    Tap(OnScreen(chest));
    EXPECT_EQ(BoolsOn(), std::set<std::string>{"ShowBasic"});
    EXPECT_EQ(View(), 0);

    // Too far for the tap's 100 m.
    panels->SetActive(true);
    chest->transform()->SetPosition({30.f, 10.f, 120.f});
    Tap(OnScreen(chest));
    EXPECT_EQ(View(), 0);
    // From the camera at (0, 1, -10) this is about 95 m away, while the earlier place was about
    // 134 m away. The two lie on either side of the reach, and both are in view.
    chest->transform()->SetPosition({30.f, 10.f, 80.f});
    Tap(OnScreen(chest));
    EXPECT_EQ(View(), 5);
}

// ---- camera glide and sway --------------------------------------------------------------

TEST_F(MenuStage, theSwayLeansOnlyTowardNegativeAxesAtTheSwayDistance) {
    menu->camdist = 2.f;
    std::set<std::vector<int>> leans;
    // Calls the method directly instead of waiting for its timer. 400 draws make it practically
    // certain that every combination turns up.
    for (int i = 0; i < 400; ++i) {
        menu->HandCam();
        const Vector3 p = menu->camMotionPos;
        for (float v : {p.x, p.y, p.z}) ASSERT_LE(v, 0.f) << i;
        if (p != Vector3::zero) {
            // The lean has the same length whether it uses one axis or all three, so its direction
            // must be scaled to camdist after the axes are picked.
            EXPECT_NEAR(p.magnitude(), 2.f, 1e-5f);
        }
        // Records only which axes lean, as three flags, and drops the amounts.
        leans.insert({p.x < 0.f, p.y < 0.f, p.z < 0.f});
    }
    // Three axes that each lean or stay at zero give 2 × 2 × 2 = 8 combinations.
    EXPECT_EQ(leans.size(), 8u);  // every corner of the negative octant, and standing still
}

TEST_F(MenuStage, theSwayChildGlidesEverySecondWithoutEverCrossingAPositiveAxis) {
    std::set<std::string> targets;
    // Twelve seconds of frames, enough for about a dozen new targets. Some may repeat, so only
    // three different ones are asked for.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        const Vector3 p = sway->localPosition();
        // A glide between points that are never positive cannot turn positive itself; the small
        // margin allows for rounding.
        for (float v : {p.x, p.y, p.z}) ASSERT_LE(v, 1e-6f) << frame;
        const Vector3 t = menu->camMotionPos;
        targets.insert(std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.z));
    }
    EXPECT_GE(targets.size(), 3u);  // new targets came by name, once a second
}

TEST_F(MenuStage, theCameraGlidesAFifthOfItsWayInAFifthOfASecond) {
    const Vector3 from = cam->transform()->position();
    menu->SetCamtarget(4);
    Step(1, 0.04f);
    // Measured from the place before the frame. From (0, 1, -10) toward viewpoint 4 at (8, 5, -6),
    // a fifth of the way is (1.6, 1.8, -9.2).
    const Vector3 expected = Vector3::Lerp(from, views[4]->position(), 0.2f);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), expected), 1e-4f);
}

// ---- the turntable ----------------------------------------------------------------------

struct DragCase {
    const char* name;
    float dx;  // pixels a frame, 20 frames
    int turn;  // sign of the angle the character turns by about the world's up axis
};
const DragCase kDrags[] = {{"toTheLeft", -5.f, 1}, {"toTheRight", 5.f, -1}};

class TurntableTest : public MenuStage, public testing::WithParamInterface<DragCase> {
protected:
    // Euler angles run from 0 to 360, so a turn to the right reads as about 343.3. DeltaAngle
    // brings that to -16.7, which can be compared with a signed angle.
    float Yaw() const { return Mathf::DeltaAngle(0.f, vrel->transform()->eulerAngles().y); }
    void Drag(Vector2 start, float dx, int frames) {
        InputFeed::PointerDown(0, start);
        // The press gets a frame of its own before any movement, so the menu can decide whether
        // the touch began on the turntable.
        Step();
        Vector2 p = start;
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            InputFeed::PointerMove(0, p);
            Step();
        }
        // The character follows the angle with a delay, so the finger rests for a second and a
        // half before it is lifted.
        Step(90);  // held still: the character catches up with the angle
        InputFeed::PointerUp(0, p);
        Step();
    }
};

TEST_P(TurntableTest, theCharacterTurnsWithTheDragAndStopsWhenLetGo) {
    const DragCase& c = GetParam();
    Drag(OnScreen(vrel), c.dx, 20);
    // For the leftward row this is 5 × 20 × 10 / 60, about 16.67 degrees. The minus sign makes a
    // drag to the left a positive turn.
    const float expected = -c.dx * 20.f * 10.f / 60.f;  // pixels × rotatespeed × frame time
    EXPECT_NEAR(menu->yRot, expected, 1e-3f);
    // The tolerance is wider than for yRot because the character only approaches that angle.
    EXPECT_NEAR(Yaw(), expected, 0.05f);
    EXPECT_EQ(Yaw() > 0.f ? 1 : -1, c.turn);
    EXPECT_FALSE(menu->vrelTouched);

    // A drag that starts off the turntable's layers turns nothing.
    const float yaw = Yaw();
    // The chest has a collider too but sits on another layer, so this checks the layer mask and
    // not merely whether something was hit.
    Drag(OnScreen(chest), c.dx, 20);
    // Neither the wanted angle nor the character's actual turn may change.
    EXPECT_NEAR(menu->yRot, expected, 1e-3f);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, TurntableTest, testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- light rays --------------------------------------------------------------------------

TEST_F(MenuStage, theRaysTurnAboutTheirOwnForwardAxisOnlyWhileShown) {
    const Quaternion start = rays->rotation();
    const Vector3 forward = rays->forward();
    Step(180);  // 3 s
    // 30 degrees in three seconds is a rate of 10 degrees a second.
    EXPECT_NEAR(Quaternion::Angle(start, rays->rotation()), 30.f, 0.5f);
    // A turn about the object's own forward axis leaves that axis where it was; a turn about a
    // world axis would swing it away.
    EXPECT_LT(Vector3::Distance(rays->forward(), forward), 1e-4f);

    rays->gameObject()->SetActive(false);
    // Taken after switching off, so only movement while hidden would be counted.
    const Quaternion stopped = rays->rotation();
    Step(60);
    EXPECT_LT(Quaternion::Angle(stopped, rays->rotation()), 1e-3f);
}

// ---- the nickname ---------------------------------------------------------------------------

// The fixture's menu opened with nothing stored under "NAME".
TEST_F(MenuStage, aFirstStartShowsAndAnnouncesAVrelNameWithoutStoringIt) {
    const std::string shown = name->text();
    std::smatch m;
    // Allows 0 or a number of up to three digits without leading zeros. The test stops on a
    // mismatch, because the next check reads the captured digits.
    ASSERT_TRUE(std::regex_match(shown, m, std::regex("Vrel(0|[1-9][0-9]{0,2})"))) << shown;
    // The pattern alone would let 999 through, so the upper end is checked separately.
    EXPECT_LE(std::stoi(m[1].str()), 998);
    EXPECT_EQ(NetworkClient::Get().NickName(), shown);
    EXPECT_FALSE(PlayerPrefs::HasKey(MyPlayerPrefs::myName));
}

struct NameCase {
    const char* name;
    const char* typed;
    const char* announced;
};
// Blank input is replaced by a fixed name that keeps its mixed case; only a typed name is put in
// capitals.
const NameCase kNames[] = {
    {"upperCased", "big bob", "BIG BOB"},
    {"spacesOnly", "   ", "Lazy Vrel"},
    {"empty", "", "Lazy Vrel"},
};

class NicknameTest : public MenuStage, public testing::WithParamInterface<NameCase> {};

TEST_P(NicknameTest, isAnnouncedAndStoredWhileTheFieldKeepsWhatWasTyped) {
    name->SetText(GetParam().typed);
    menu->SetLumoName();
    EXPECT_EQ(NetworkClient::Get().NickName(), GetParam().announced);
    // The fallback "-" tells a key that was never written from one holding a name.
    EXPECT_EQ(PlayerPrefs::GetString(MyPlayerPrefs::myName, "-"), GetParam().announced);
    // The field is not rewritten, so it can differ from the announced name.
    EXPECT_EQ(name->text(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(Table, NicknameTest, testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- private codes ------------------------------------------------------------------------

struct CodeCase {
    const char* name;
    const char* typed;
};
// Most rows have six characters and break only the letter rule; W is refused in either case. The
// umlaut row has five characters but takes six bytes in UTF-8, so counting bytes alone would
// accept its length.
const CodeCase kBadCodes[] = {
    {"fiveLetters", "ABCDE"},   {"sevenLetters", "abcdefg"}, {"aW", "ABCDEW"},
    {"aLowerW", "qwerty"},      {"aDigit", "ABCDE1"},        {"aSpace", "ABC DE"},
    {"anUmlaut", "\u00C4BCDE"}, {"aLeadingSpace", " ABCDE"},
};

class BadCodeTest : public MenuStage, public testing::WithParamInterface<CodeCase> {};

TEST_P(BadCodeTest, showsTheErrorWindowAndAsksTheServiceNothing) {
    code->SetText(GetParam().typed);
    // Being offline turns a request to join into an error, so an unchanged count shows that the
    // code was refused before any request.
    const std::size_t before = errors.size();
    menu->JoinPrivateRoom();
    EXPECT_TRUE(error->activeSelf());
    EXPECT_FALSE(joinProg->activeSelf());
    EXPECT_FALSE(lumo->Join_Private_Room);
    EXPECT_EQ(errors.size(), before) << errors.back();  // the offline client was never asked to join
}

INSTANTIATE_TEST_SUITE_P(Table, BadCodeTest, testing::ValuesIn(kBadCodes),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty field is not treated as a wrong code: no window opens and no join begins.
TEST_F(MenuStage, anEmptyCodeDoesNothing) {
    code->SetText("");
    const std::size_t before = errors.size();
    menu->JoinPrivateRoom();
    EXPECT_FALSE(error->activeSelf());
    EXPECT_FALSE(joinProg->activeSelf());
    EXPECT_FALSE(lumo->Join_Private_Room);
    EXPECT_EQ(errors.size(), before);
}

TEST_F(MenuStage, everyCodeTheConnectionClientMakesPassesTheRule) {
    for (int seed = 1; seed <= 50; ++seed) {
        Random::InitState(seed);
        std::string made = LumoManager::MakePrivateRoomCode();
        // Lower-casing the generated code checks that the rule accepts both cases. The step
        // through unsigned char is needed because tolower is undefined for negative values.
        for (char& ch : made) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        code->SetText(made);
        menu->JoinPrivateRoom();
        ASSERT_FALSE(error->activeSelf()) << made;
        ASSERT_TRUE(lumo->Join_Private_Room) << made;
        EXPECT_EQ(joinProg->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text(),
                  "Joining Private Room...");
        // Reset so that the next pass has to set the flag again; otherwise the first success would
        // hide later failures.
        lumo->Join_Private_Room = false;
    }
}

// ---- connection ----------------------------------------------------------------------------

TEST_F(MenuStage, aDisconnectionShowsTheWindowUnlessARegionChangeIsUnderWay) {
    for (const bool changing : {true, false}) {
        SCOPED_TRACE(changing ? "changing region" : "plain");
        // Hidden again on each pass, so the window's state comes from this disconnection and not
        // from the one before.
        disconnect->SetActive(false);
        lumo->changingServer = changing;
        menu->OnDisconnected(DisconnectCause::DisconnectByClientLogic);
        EXPECT_EQ(disconnect->activeSelf(), !changing);
    }
}

TEST_F(MenuStage, aDisconnectionEndsTheJoinUnderWay) {
    code->SetText("abcdef");
    menu->JoinPrivateRoom();
    // Confirms that a join really is under way, since otherwise the checks after the disconnection
    // would pass without proving anything.
    ASSERT_TRUE(joinProg->activeSelf());
    ASSERT_TRUE(lumo->Join_Private_Room);
    menu->OnDisconnected(DisconnectCause::ConnectionLost);
    EXPECT_FALSE(joinProg->activeSelf());
    EXPECT_FALSE(lumo->Join_Private_Room);
    EXPECT_TRUE(disconnect->activeSelf());
}

TEST_F(MenuStage, theConnectingTextCyclesOneToThreeDotsUntilConnected) {
    // Nobody answers at this address: the reconnection stays under way.
    WriteConnectionSettings(Application::persistentDataPath(), "127.0.0.1:9", "eu", {{"eu", ""}}, 20000);
    menu->TryReconnecting();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 78; ++frame) {  // 1.3 s
        Step();
        // Keeps a text only when it differs from the last one, which turns 78 frames into the
        // sequence of changes.
        if (seen.empty() || seen.back() != connecting->text()) seen.push_back(connecting->text());
    }
    const std::string base = "Connecting To Server";
    // With a new dot every 0.3 s, changes fall at 0.3, 0.6, 0.9 and 1.2 s. After three dots the
    // count goes back to one, so the bare text appears only at the start.
    EXPECT_EQ(seen, (std::vector<std::string>{base, base + ".", base + "..", base + "...", base + "."}));

    menu->OnConnectedToMaster();
    // A second without change shows that the repeating call has been stopped; while running it
    // would have changed the text three times.
    Step(60);
    EXPECT_EQ(connecting->text(), base + ".");
    EXPECT_FALSE(disconnect->activeSelf());
    menu->AnimateConnectingText();  // the count carries on from where it stopped
    EXPECT_EQ(connecting->text(), base + "..");
    // Ends the attempt that is still open, so it does not carry over into the next test.
    NetworkClient::Get().Disconnect();
}

TEST_F(MenuStage, aSecondReconnectPressKeepsTheDotsAtTheirPace) {
    WriteConnectionSettings(Application::persistentDataPath(), "127.0.0.1:9", "eu", {{"eu", ""}}, 20000);
    menu->TryReconnecting();
    // A tenth of a second in, before the first dot is due, so the second press falls inside a
    // running interval.
    Step(6);
    menu->TryReconnecting();  // pressed again while the first attempt runs
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60; ++frame) {  // 1 s: a new dot every 0.3 s
        Step();
        if (seen.empty() || seen.back() != connecting->text()) seen.push_back(connecting->text());
    }
    const std::string base = "Connecting To Server";
    // One timer makes three changes within this second. Two running side by side would make about
    // six, and the list would be longer.
    EXPECT_EQ(seen, (std::vector<std::string>{base, base + ".", base + "..", base + "..."}));
    menu->OnConnectedToMaster();
    NetworkClient::Get().Disconnect();
}

// ---- against a room server --------------------------------------------------------------

TEST(MenuRooms, withThePrivateSwitchOnPlayMakesAHiddenRoomWhileItSaysFindingMatch) {
    lumo_test::RegisterScenes();
    LoopbackServer server;
    ASSERT_TRUE(server.started());
    auto a = lumo_test::StartClient(server, "privateswitch");
    // The client has to be in the lobby before its menu can be asked for a room.
    ASSERT_TRUE(lumo_test::ConnectToLobby(*a));
    a->Run([] {
        MPMenuUI* m = lumo_test::Menu();
        // The switch is set before the join, since it decides what kind of room the same button
        // leads to.
        m->SetPrivateRoomFlag(true);
        m->JoinRoomRandom();
        // Only EXPECT checks fit in here: an ASSERT returns without a value, which a lambda
        // returning int does not allow.
        EXPECT_TRUE(m->joinProg->activeSelf());
        EXPECT_EQ(m->joinProg->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text(),
                  "Finding Match...");
        return 0;
    });
    // The room is entered some time after the request, so the test waits before it looks at the
    // room.
    ASSERT_TRUE(a->WaitFor([] { return NetworkClient::Get().InRoom(); }));
    a->Run([] {
        const NetRoom* room = NetworkClient::Get().CurrentRoom();
        EXPECT_FALSE(room->IsVisible());
        // Six characters is the length the menu asks of a private code, so the room's name can be
        // typed in by someone who wants to join.
        EXPECT_EQ(room->Name().size(), 6u) << room->Name();
        return 0;
    });
}

}  // namespace
