// The phone: cheats typed into the cheat app (the word list, the three words with a number,
// what is dropped), the money vehicles, the vehicle orders, the camera app (facing, zoom,
// switch, the panel in place of the HUD), the shutter and the story's photo, the viewer.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../director/CheatsFixture.h"
#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "interface/IVrel.h"
#include "platform/share/ShareSheet.h"
#include "services/ShareImage.h"
#include "player/Look.h"
#include "population/AIManager.h"

namespace {

// Word cheats use their list index as id, below kWords. The words with a number follow: kWords is
// the crowd, kWords + 1 the cash and kWords + 2 the car.
constexpr int kWords = GameManager::kWordCheats;
// Garage size given to the cheat reader, so car numbers run from 0 to 9.
constexpr int kGarage = 10;
constexpr const char* kOn = "Cheat Activated!";
constexpr const char* kOff = "Cheat DeActivated!";

// Registers each prefab on first use and keeps it for the whole test run, so the same index gives
// the same pointer and tests can compare pointers. The index must stay below 70.
const Prefab* TestCar(int i) {
    static std::vector<const Prefab*> made(70, nullptr);
    if (!made[i]) {
        made[i] = Prefab::Register("Phone Test Car " + std::to_string(i),
                                   [i] { return GameObject::Create("Phone Car " + std::to_string(i)); });
    }
    return made[i];
}

// Copies of TestCar(i) in the scene.
int Clones(int i) {
    const std::string name = TestCar(i)->name() + "(Clone)";
    int n = 0;
    for (Transform* t : Object::FindObjectsOfType<Transform>()) n += t->gameObject()->name() == name;
    return n;
}

// Adds the phone to the cheat world, with a ten-car garage, a text field for the cheat app and a
// fake screen grabber. Entries 60 and 61 are the two money vehicles, kept clear of the garage
// indices so that a clone shows which path spawned it.
class PhoneTest : public CheatsFixture {
protected:
    void SetUp() override {
        BuildCheats();
        for (int i = 0; i < kGarage; ++i) gm->garageCars.push_back(TestCar(i));
        gm->O_Chair = TestCar(60);
        gm->O_Formula = TestCar(61);
        field = Rect("Cheat Field")->AddComponent<InputField>();
        ui->cheatInput = field;
        GameObject* phoneObj = Rect("Phone");
        share = phoneObj->AddComponent<ShareImage>([this](ShareImage& s) {
            // Stands in for the real screen with a small 32 by 18 gradient and counts the calls,
            // so a test can tell how many shots were really taken.
            s.grabScreen = [this] {
                ++grabs;
                auto tex = std::make_shared<Texture2D>(32, 18);
                for (int y = 0; y < 18; ++y)
                    for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, Color(x / 32.f, y / 18.f, 0.5f, 1.f));
                tex->Apply();
                return tex;
            };
        });
        phone = phoneObj->AddComponent<IVrel>();
        Step(1, kFrame);
    }

    // Goes through the phone's own handler, so the cheat is read and also applied; ReadCheat on
    // its own only returns what it understood.
    void Type(const std::string& text) {
        field->SetText(text);
        phone->ProcessEnteredCheat();
    }

    InputField* field = nullptr;
    IVrel* phone = nullptr;
    ShareImage* share = nullptr;
    int grabs = 0;

public:
    using CheatsFixture::Message;
};

// ---- the cheat table -------------------------------------------------------------------------

enum class Outcome { Applied, Wrong, Dropped };

// Applied expects a pick with the given id and value. Wrong expects a pick too, but with id -1 and
// value 0, and a message to the player. Dropped expects no pick at all, and no message.
struct CheatRow {
    const char* name;
    const char* typed;
    Outcome outcome;
    int id = -1;  // when applied
    int value = 0;
};

// The rows pin the edges of each number: the crowd takes 0 and 100 but not 150, cash refuses 0 and
// takes the largest int, and a car number must be below the garage size. With two number words the
// crowd wins, so "lumpev plunt 5" is crowd 5 and not car 5. A digit run too long for an int is
// dropped rather than called wrong.
const CheatRow kCheats[] = {
    {"listWordInCapitals", "WORD3", Outcome::Applied, 3, 0},
    {"listWordWithTrailingSpace", "word3 ", Outcome::Wrong},
    {"listWordInsideLongerText", "my word3", Outcome::Wrong},
    {"crowdFifty", "plunt 50", Outcome::Applied, kWords, 50},
    {"crowdOneHundredFifty", "plunt 150", Outcome::Wrong},
    {"crowdZero", "plunt 0", Outcome::Applied, kWords, 0},
    {"crowdOneHundred", "plunt 100", Outcome::Applied, kWords, 100},
    {"crowdInCapitals", "PLUNT 12", Outcome::Applied, kWords, 12},
    {"cashZero", "vebnotir 0", Outcome::Wrong},
    {"cashFiveThousand", "vebnotir 5000", Outcome::Applied, kWords + 1, 5000},
    {"cashLargestInt", "vebnotir 2147483647", Outcome::Applied, kWords + 1, 2147483647},
    {"carTwoOfTen", "lumpev 2", Outcome::Applied, kWords + 2, 2},
    {"carNineOfTen", "lumpev 9", Outcome::Applied, kWords + 2, 9},
    {"carTenOfTen", "lumpev 10", Outcome::Wrong},
    {"firstDigitRunBeforeTheWord", "7 plunt 20", Outcome::Applied, kWords, 7},
    {"digitsGluedToTheWord", "plunt99", Outcome::Applied, kWords, 99},
    {"onlyTheFirstNumberWordCounts", "lumpev plunt 5", Outcome::Applied, kWords, 5},
    {"crowdWordTestedBeforeCar", "lumpev plunt 200", Outcome::Wrong},
    {"overLongDigitRunDropped", "vebnotir 99999999999", Outcome::Dropped},
    {"numberWordWithoutDigitsDropped", "plunt", Outcome::Dropped},
    {"unknownText", "hello", Outcome::Wrong},
    {"emptyText", "", Outcome::Wrong},
};

class PhoneCheatTable : public PhoneTest, public testing::WithParamInterface<CheatRow> {};

// Checks each row twice: first the bare reading, then the same text sent through the phone, where
// only the message tells the outcomes apart.
TEST_P(PhoneCheatTable, readsTheTextAsTheRulesSay) {
    const CheatRow& row = GetParam();
    const auto pick = IVrel::ReadCheat(row.typed, gm->cheatCodes, kGarage);
    if (row.outcome == Outcome::Dropped) {
        EXPECT_FALSE(pick.has_value());
    } else {
        // A wrong cheat still yields a pick, so a missing one here would mean the text had been
        // dropped.
        ASSERT_TRUE(pick.has_value());
        EXPECT_EQ(pick->id, row.outcome == Outcome::Wrong ? -1 : row.id);
        EXPECT_EQ(pick->value, row.outcome == Outcome::Wrong ? 0 : row.value);
    }

    // A known text in the label makes silence visible: a dropped cheat has to leave it there.
    ui->actionText->SetText("before");
    Type(row.typed);
    Step(1, kFrame);
    const std::string said = Message();
    switch (row.outcome) {
    case Outcome::Dropped: EXPECT_EQ(said, "before"); break;
    case Outcome::Wrong: EXPECT_EQ(said, IVrel::kWrongCheat); break;
    // Either message will do, as this table checks only that the cheat was accepted, not which way
    // it switched.
    case Outcome::Applied: EXPECT_TRUE(said == kOn || said == kOff) << said; break;
    }
}

// The row's name becomes the test's name, so googletest needs it to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PhoneCheatTable, testing::ValuesIn(kCheats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhoneTest, theCashWordGrantsItsNumberInCash) {
    const int before = bank->MyMoney;
    Type("vebnotir 5000");
    EXPECT_EQ(bank->MyMoney, before + 5000);
    EXPECT_EQ(Message(), kOn);
}

TEST_F(PhoneTest, theCarWordSpawnsThatGarageCar) {
    Type("LUMPEV 2");
    Step(1, kFrame);
    EXPECT_EQ(Clones(2), 1);
    // The other garage entries are checked as well, so an index off by one cannot pass.
    for (int i = 0; i < kGarage; ++i) {
        if (i != 2) {
            EXPECT_EQ(Clones(i), 0) << i;
        }
    }
}

// The typed number is halved before it becomes the limit: 50 gives 25.
TEST_F(PhoneTest, theCrowdWordSetsHalfItsNumber) {
    Type("plunt 50");
    EXPECT_EQ(crowd->maxManCount, 25);
}

// The list is compared lower-cased too: a word the scene wrote with capitals still matches.
TEST_F(PhoneTest, aListWordWrittenWithCapitalsMatchesTyped) {
    gm->cheatCodes[3] = "WoRd3";
    const auto pick = IVrel::ReadCheat("word3", gm->cheatCodes, kGarage);
    ASSERT_TRUE(pick.has_value());
    EXPECT_EQ(pick->id, 3);
}

// Silence applies only to the message: a dropped cheat still plays one sound.
TEST_F(PhoneTest, aDroppedCheatStillClicks) {
    const int before = OneShots();
    Type("plunt");
    EXPECT_EQ(OneShots(), before + 1);
}

// ---- money vehicles ------------------------------------------------------------------------

struct BuyRow {
    // The balance has to be greater than the price, not equal to it. The chair takes 399, so 400
    // buys it and leaves 1 while 399 is refused; the formula car takes 1000, so 1001 buys it and
    // 1000 does not.
    const char* name;
    bool chair;
    int balance;
    bool bought;
    int left;
};

const BuyRow kBuys[] = {
    {"chairAtExactlyFourHundred", true, 400, true, 1},
    {"chairOneShort", true, 399, false, 399},
    {"formulaAtExactlyOneThousand", false, 1000, false, 1000},
    {"formulaOneOver", false, 1001, true, 1},
};

class PhoneBuyTable : public PhoneTest, public testing::WithParamInterface<BuyRow> {};

TEST_P(PhoneBuyTable, buysOnlyWithEnoughMoney) {
    const BuyRow& row = GetParam();
    bank->MyMoney = row.balance;
    ui->actionText->SetText("before");
    if (row.chair) phone->GetChair_Coins();
    else phone->GetFormulaCar_Coins();
    Step(1, kFrame);
    EXPECT_EQ(bank->MyMoney, row.left);
    // Looks for the prefabs that SetUp wired as O_Chair and O_Formula.
    EXPECT_EQ(Clones(row.chair ? 60 : 61), row.bought ? 1 : 0);
    EXPECT_EQ(Message(), "before");  // nothing said either way
}

INSTANTIATE_TEST_SUITE_P(Rows, PhoneBuyTable, testing::ValuesIn(kBuys),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- vehicle orders ------------------------------------------------------------------------

struct OrderRow {
    const char* name;
    // A pointer to the button's handler lets one test body press every button in the table.
    void (IVrel::*button)();
    // This is a TestCar index, not the row's position: 32 belongs to the cyber truck, which is why
    // daig goes on at 33.
    int template_;  // TestCar index the order picks
};

// The director's order fields are wired to TestCar(20 + row); the three garage orders pick
// garage entries 32, 64 and 54.
const OrderRow kOrders[] = {
    {"drifty", &IVrel::Click_OrderDrifty, 20},       {"lambo", &IVrel::Click_OrderLambo, 21},
    {"rampy", &IVrel::Click_OrderRampy, 22},         {"buggati", &IVrel::Click_OrderBuggati, 23},
    {"kart", &IVrel::Click_OrderKart, 24},           {"quad", &IVrel::Click_OrderQuad, 25},
    {"skateBoard", &IVrel::Click_OrderSkateBoard, 26}, {"delorean", &IVrel::Click_OrderDelorean, 27},
    {"sanchez", &IVrel::Click_OrderSanchez, 28},     {"cycle", &IVrel::Click_OrderCycle, 29},
    {"thanos", &IVrel::Click_OrderThanos, 30},       {"santa", &IVrel::Click_OrderSanta, 31},
    {"daig", &IVrel::Click_OrderDaig, 33},           {"segway", &IVrel::Click_OrderSegway, 34},
    {"tukTuk", &IVrel::Click_OrderTukTuk, 35},       {"cyberTruck", &IVrel::Click_OrderCyberTruck, 32},
    {"plane", &IVrel::Click_OrderPlane, 64},         {"tank", &IVrel::Click_OrderTank, 54},
};

class PhoneOrderTable : public PhoneTest, public testing::WithParamInterface<OrderRow> {
protected:
    // Gives each order field its own prefab, so a button that reads the wrong field yields a
    // different pointer. The garage is refilled to 65 entries because the plane order reads index
    // 64, far past the ten that SetUp put in.
    void WireOrders() {
        gm->garageCars.clear();
        for (int i = 0; i < 65; ++i) gm->garageCars.push_back(TestCar(i));
        gm->O_driftCar = TestCar(20);
        gm->O_Lambo = TestCar(21);
        gm->O_Rampy = TestCar(22);
        gm->O_Buggati = TestCar(23);
        gm->O_Kart = TestCar(24);
        gm->O_Quad = TestCar(25);
        gm->O_Skate = TestCar(26);
        gm->O_Delorean = TestCar(27);
        gm->O_Sanchez = TestCar(28);
        gm->O_Cycle = TestCar(29);
        gm->O_Thanos = TestCar(30);
        gm->O_Santa = TestCar(31);
        gm->O_Daig = TestCar(33);
        gm->O_Segway = TestCar(34);
        gm->O_TuKTuK = TestCar(35);
    }
};

TEST_P(PhoneOrderTable, theButtonLeavesItsOrderPendingUntilTheVideoPays) {
    WireOrders();
    const OrderRow& row = GetParam();
    // Starts from null so that the check after the press can show the button itself picked
    // nothing.
    gm->CarToSpawn = nullptr;
    (phone->*row.button)();
    ASSERT_TRUE(gm->currentOrder);
    EXPECT_EQ(gm->CarToSpawn, nullptr);  // nothing picked before the video finishes
    // Calling the stored order by hand plays the part of the finished video.
    gm->currentOrder();
    EXPECT_EQ(gm->CarToSpawn, TestCar(row.template_));
}

INSTANTIATE_TEST_SUITE_P(Rows, PhoneOrderTable, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhoneTest, aLaterOrderReplacesThePendingOne) {
    gm->O_Lambo = TestCar(21);
    // The tank order reads index 54, so the list must reach that far; the added entries are null
    // apart from the one set next.
    gm->garageCars.resize(65, nullptr);
    gm->garageCars[54] = TestCar(54);
    phone->Click_OrderTank();
    phone->Click_OrderLambo();
    gm->currentOrder();
    EXPECT_EQ(gm->CarToSpawn, TestCar(21));
}

// ---- the camera app ------------------------------------------------------------------------

class PhoneCameraApp : public PhoneTest {
protected:
    // Builds the parts the camera app switches: the body and camera on the player, the HUD groups
    // it hides, its own panel, the zoom slider and the viewer. PhoneTest::SetUp has to run first,
    // since this relies on its player, ui and phone.
    void SetUp() override {
        PhoneTest::SetUp();
        selfieBody = GameObject::Create("Selfie Body", false);
        player->selfieVrel = selfieBody;
        GameObject* camObj = GameObject::Create("Selfie Cam", false);
        camObj->transform()->SetParent(player->transform(), false);
        selfieCam = camObj->AddComponent<Camera>();
        player->selfieCam = selfieCam;
        look = player->gameObject()->AddComponent<Look>();
        fx->look = look;

        // The controls and the map each sit in a holder of their own, because the app hides the
        // parent of these widgets rather than the widgets themselves.
        controlsHolder = Rect("Controls Holder");
        ui->FPSControls = Rect("FPS Controls", controlsHolder);
        mapHolder = Rect("Map Holder");
        ui->Map = Rect("Full Map", mapHolder);
        ui->Map->SetActive(false);
        ui->Hud = Rect("Readouts");
        ui->selfieUi = Rect("Selfie Panel");
        ui->selfieUi->SetActive(false);
        ui->logo = Rect("Watermark");
        ui->logo->SetActive(false);
        zoom = Rect("Zoom")->AddComponent<Slider>();
        ui->camSLider = zoom;
        // Connects the slider to the phone, so setting its value in a test drives the zoom. The
        // weak reference turns a slider event into nothing once the phone has been destroyed.
        zoom->onValueChanged.AddListener([p = Ref<IVrel>(phone)](float) {
            if (IVrel* v = p.get()) v->SetCamZoom();
        });
        viewer = Rect("Viewer");
        viewer->SetActive(false);
        phone->viewPic = viewer;
        Step(1, kFrame);
    }
    // Measured relative to the player's body: 0 looks away from the player and 180 looks back at
    // the player.
    float Yaw() const { return selfieCam->transform()->localEulerAngles().y; }

    GameObject *selfieBody = nullptr, *controlsHolder = nullptr, *mapHolder = nullptr, *viewer = nullptr;
    Camera* selfieCam = nullptr;
    Look* look = nullptr;
    Slider* zoom = nullptr;
};

TEST_F(PhoneCameraApp, opensFacingThePlayerWhenLeftFacingAway) {
    selfieCam->transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
    phone->OpenSelfieCamera(true);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(), 180.f), 0.f, 1e-3f);
    // Movement and pitch are inverted while the camera faces the player, and go back to 1 when it
    // faces away.
    EXPECT_EQ(mover->inverseDirection, -1.f);
    EXPECT_EQ(look->invertPitch, -1.f);
    EXPECT_TRUE(selfieCam->gameObject()->activeSelf());
    EXPECT_TRUE(selfieBody->activeSelf());
}

TEST_F(PhoneCameraApp, opensAsItIsWhenAlreadyFacingThePlayer) {
    phone->SwitchCameraMode();  // to the front
    // Half the slider is half the way from 60 to 30 degrees, so 45. A second switch while opening
    // would put it back to 60.
    zoom->SetValue(0.5f);
    phone->OpenSelfieCamera(true);
    EXPECT_TRUE(phone->CameraFacesPlayer());
    EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 45.f);  // not switched again: the zoom stays
}

TEST_F(PhoneCameraApp, theSwitchTurnsTheCameraRoundAndBack) {
    phone->SwitchCameraMode();
    EXPECT_TRUE(phone->CameraFacesPlayer());
    EXPECT_EQ(mover->inverseDirection, -1.f);
    phone->SwitchCameraMode();
    EXPECT_TRUE(phone->CameraFacesAway());
    EXPECT_EQ(mover->inverseDirection, 1.f);
    EXPECT_EQ(look->invertPitch, 1.f);
}

// Angles read back from a rotation can be off by a hair, so facing is judged with a tolerance. If
// 180.004 were not taken as 180, the switch would turn the camera the wrong way.
TEST_F(PhoneCameraApp, theSwitchHoldsItsMeaningOnAHairOffReadBack) {
    selfieCam->transform()->SetLocalEulerAngles({0.f, 180.004f, 0.f});
    phone->SwitchCameraMode();
    EXPECT_TRUE(phone->CameraFacesAway());
    selfieCam->transform()->SetLocalEulerAngles({0.f, 359.996f, 0.f});
    phone->OpenSelfieCamera(true);
    EXPECT_TRUE(phone->CameraFacesPlayer());
}

TEST_F(PhoneCameraApp, zoomGoesFromSixtyToThirtyAndASwitchResetsIt) {
    phone->OpenSelfieCamera(true);
    // The tick needs a clip before it can be counted; this one is 441 samples at 44100 Hz, or 0.01
    // s.
    sounds->tick = AudioClip::Create("tick", 441, 1, 44100);
    const int clicks = OneShots();
    zoom->SetValue(1.f);
    EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 30.f);
    EXPECT_EQ(OneShots(), clicks + 1) << "the zoom's tick";
    phone->SwitchCameraMode();
    EXPECT_FLOAT_EQ(selfieCam->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(zoom->value(), 0.f);
}

TEST_F(PhoneCameraApp, thePanelStandsInForTheHudWhileOpen) {
    phone->OpenSelfieCamera(true);
    EXPECT_FALSE(controlsHolder->activeSelf());
    EXPECT_FALSE(mapHolder->activeSelf());
    EXPECT_FALSE(ui->Hud->activeSelf());
    EXPECT_TRUE(ui->selfieUi->activeSelf());
    phone->OpenSelfieCamera(false);
    EXPECT_TRUE(controlsHolder->activeSelf());
    EXPECT_TRUE(mapHolder->activeSelf());
    EXPECT_FALSE(ui->Map->activeSelf());  // the full map stays closed
    EXPECT_TRUE(ui->Hud->activeSelf());
    EXPECT_FALSE(ui->selfieUi->activeSelf());
    EXPECT_EQ(look->invertPitch, 1.f);
    EXPECT_FALSE(selfieCam->gameObject()->activeSelf());
}

// Here the parent of the controls is the canvas itself. Hiding that would take the camera panel
// down too, so the app has to hide the controls alone, and the panel is checked through its whole
// chain of parents.
TEST_F(PhoneCameraApp, controlsHungOnTheCanvasItselfAreHiddenThemselves) {
    GameObject* controls = Rect("Loose Controls");
    ui->FPSControls = controls;
    phone->OpenSelfieCamera(true);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(ui->selfieUi->activeInHierarchy());
    phone->OpenSelfieCamera(false);
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(PhoneCameraApp, theApertureButtonShowsTheFaceOfTheNewState) {
    GameObject* off = Rect("Aperture Off");
    GameObject* on = Rect("Aperture On");
    phone->apertureBtns = {off, on};
    phone->SwitchAperture();  // no rig: nothing changes
    EXPECT_TRUE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
}

TEST_F(PhoneCameraApp, theShutterHidesThePanelShowsTheMarkAndBringsThePanelBack) {
    phone->OpenSelfieCamera(true);
    phone->CapturePhoto();
    // The panel goes and the mark appears on the tap itself, before any frame has passed, so both
    // are settled when the shot is taken.
    EXPECT_FALSE(ui->selfieUi->activeSelf());
    EXPECT_TRUE(ui->logo->activeSelf());
    // Turns seconds into a number of frames; the two extra make up for the fraction lost and the
    // frame in which the wait ends.
    Step(0.05f / kFrame + 2, kFrame);  // the shot
    EXPECT_FALSE(ui->selfieUi->activeSelf());
    Step(0.1f / kFrame + 2, kFrame);
    EXPECT_TRUE(ui->selfieUi->activeSelf());
    EXPECT_FALSE(ui->logo->activeSelf());
}

TEST_F(PhoneCameraApp, theViewerHoldsTheWorldStill) {
    phone->ShowShareScreen(true);
    EXPECT_TRUE(viewer->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    phone->ShowShareScreen(false);
    EXPECT_FALSE(viewer->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// ---- the photo ------------------------------------------------------------------------------

namespace fs = std::filesystem;

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector, so callers check the size before indexing.
std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the .json files in the share folder, one for each share handed over. A folder that does
// not exist yet counts as 0, and the error_code keeps that check from throwing.
int SharedFiles() {
    std::error_code ec;
    if (!fs::is_directory(ShareSheet::Folder(), ec)) return 0;
    int n = 0;
    for (const auto& e : fs::directory_iterator(ShareSheet::Folder())) n += e.path().extension() == ".json";
    return n;
}

TEST_F(PhoneCameraApp, twoShutterTapsInOneFrameMakeOneJpegAndTheViewerOpensHalfASecondLater) {
    RawImage* picture = Rect("Picture", viewer)->AddComponent<RawImage>();
    share->image = picture;
    phone->OpenSelfieCamera(true);
    phone->CapturePhoto();
    phone->CapturePhoto();
    // Measured in unscaled time because the viewer stops the scaled clock when it opens.
    const float tapped = Time::unscaledTime();
    float opened = -1.f;
    // Stops at the first frame with the viewer open, or after 60 frames, in which case opened
    // stays at -1 and the assertion below fails.
    for (int i = 0; i < 60 && opened < 0.f; ++i) {
        Step(1, kFrame);
        if (viewer->activeSelf()) opened = Time::unscaledTime();
    }
    EXPECT_EQ(grabs, 1);
    ASSERT_GT(opened, 0.f);
    // The shot waits 0.05 s and the viewer 0.5 s after it (give or take the frames between).
    EXPECT_NEAR(opened - tapped, 0.55f, 3.f * kFrame);
    EXPECT_EQ(Time::timeScale(), 0.f);
    ASSERT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->texture->width(), 32);
    const std::vector<std::uint8_t> file = Bytes(share->url);
    ASSERT_GT(file.size(), 3u);
    // FF D8 are the bytes every JPEG file starts with.
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    EXPECT_EQ(fs::path(share->url).filename(), "VrelSelfie.jpg");
}

TEST_F(PhoneCameraApp, sharingBeforeACaptureDoesNothingAndAfterItHandsOverThePhoto) {
    phone->SharePhoto();
    EXPECT_EQ(SharedFiles(), 0);
    phone->CapturePhoto();
    // 0.7 s covers the 0.05 s before the shot and the 0.5 s before the viewer, 0.55 s in all.
    Step(0.7f / kFrame, kFrame);
    phone->ShowShareScreen(false);
    phone->SharePhoto();
    EXPECT_EQ(SharedFiles(), 1);
}

TEST_F(PhoneCameraApp, aMissingPhotoFileKeepsTheViewerShut) {
    phone->CapturePhoto();
    // At 0.2 s the shot, due at 0.05 s, has been written, but the viewer, due at about 0.55 s, has
    // not opened. The file is removed in that gap, and the next 0.5 s runs past the opening time.
    Step(0.2f / kFrame, kFrame);
    std::error_code ec;
    fs::remove(share->url, ec);
    Step(0.5f / kFrame, kFrame);
    EXPECT_FALSE(viewer->activeSelf());
    // The world must not be left frozen when there is no viewer on screen to close.
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// ---- the story's photo ---------------------------------------------------------------------

class PhoneStoryPhoto : public PhoneCameraApp, public testing::WithParamInterface<bool> {
protected:
    // Adds a story with one mission, and a cube to act as the object the story wants photographed.
    void SetUp() override {
        PhoneCameraApp::SetUp();
        GameObject* giverObj = GameObject::Create("Giver");
        giver = giverObj->AddComponent<Mission>();
        story = GameObject::Create("Story")->AddComponent<MissionControl>([&](MissionControl& m) {
            m.missions = {giver};
        });
        plate = Primitives::CreatePrimitive(PrimitiveType::Cube);
        renderer = plate->GetComponent<MeshRenderer>();
        Step(1, kFrame);
        giver->currDlg = 6;  // after the saved step was read
        story->photoObj = renderer;
    }
    Mission* giver = nullptr;
    MissionControl* story = nullptr;
    GameObject* plate = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_P(PhoneStoryPhoto, completesTheStepOnlyWithTheNumberOnScreen) {
    const bool inView = GetParam();
    phone->OpenSelfieCamera(true);  // facing the player: -z of the body
    phone->SwitchCameraMode();      // facing away, along +z
    const Vector3 camPos = selfieCam->transform()->position();
    // The camera looks along +z, so 6 ahead is in view and 6 behind is not.
    plate->transform()->SetPosition(camPos + Vector3(0.f, 0.f, inView ? 6.f : -6.f));
    Step(3, kFrame);
    // Checks the premise first: a wrong visibility here would make the results below meaningless.
    ASSERT_EQ(renderer->isVisible(), inView);
    phone->CapturePhoto();
    phone->CapturePhoto();  // two taps in one frame: one shot
    Step(0.05f / kFrame + 3, kFrame);
    // The step goes from 6 to 7 only; if both taps counted it would reach 8.
    EXPECT_EQ(giver->currDlg, inView ? 7 : 6);
    // A successful photo also clears the target, while a miss leaves it set for another try.
    EXPECT_EQ(story->photoObj.get() == nullptr, inView);
    if (inView) {
        EXPECT_EQ(ui->taskCompleteTxt->text(), IVrel::kPhotoDone);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PhoneStoryPhoto, testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("inView") : std::string("outOfView"); });

}  // namespace
