/*
 * Checks the full map, the minimap and the map picture against world positions, with the real HUD
 * and director in place. MapScene puts the player somewhere, opens the map and uses OnScreen to
 * work out where a world point must appear; the tests then compare icons, overlays and pixels with
 * it, or tap there and read the world marker back. Two scales tie it together: 0.428 units a metre
 * on the full map, before its zoom, and 1.285 on the minimap. Opening the map stops time, and its
 * view is centred from the player's position at that moment, so the player is placed first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/hud/MapPicture.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "interface/MobileInputGet.h"
#include "interface/PlaceMarker.h"
#include "interface/PoliceLocatorUI.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

// The world's director and the real HUD (its map panel, minimap and map picture) on a
// 1280 x 720 screen.
class MapScene : public EngineFixture {
protected:
    // Uses an emptied folder named after the test, so nothing saved by another run is loaded. The
    // world comes before the HUD, and one frame runs before the player is taken from the director.
    void SetUp() override {
        const auto dir = TempPath(std::string("korvath-map-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Screen::ReportSize(1280, 720);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
        setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        Step();
        player = gm->player.get();
    }
    // The time scale is global and several tests end with the map open, which holds it at 0;
    // without this the next test would start in a frozen world.
    void TearDown() override { Time::SetTimeScale(1.f); }

    void PutPlayer(Vector3 p, float yaw = 0.f) {
        player->transform()->SetPosition(p);
        player->transform()->SetEulerAngles({0.f, yaw, 0.f});
    }
    // Where a world point shows on the screen while the map is open.
    Vector2 OnScreen(Vector3 w) const {
        // The holder is the parent of the map's icons, so its transform carries the current pan
        // and zoom and the answer is right at any of them. Height is dropped and world z becomes
        // map y: (100, 0, -50) is (42.8, -21.4) in the holder.
        const Transform* holder = ui->mapPlayerPos->transform()->parent();
        const Vector3 p = holder->TransformPoint({0.428f * w.x, 0.428f * w.z, 0.f});
        return {p.x, p.y};
    }
    // Press and Lift are separate so that a test can move the finger, or rest a second one,
    // between them. Each runs a frame so the UI handles its event before the next arrives.
    void Press(int finger, Vector2 at) {
        InputFeed::PointerDown(finger, at);
        Step();
    }
    void Lift(int finger, Vector2 at) {
        InputFeed::PointerUp(finger, at);
        Step();
    }
    Vector3 Marker() const { return gm->worldMarker->position(); }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    PlayerController* player = nullptr;
};

// --- Opening, centring and closing --------------------------------------------------------

struct CentreCase {
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    float x, z;
};
// Spots from the origin out to 2640 m south, as the gap between the centring formula and the
// icons' scale grows with distance.
const CentreCase kCentres[] = {
    {"origin", 0.f, 0.f},          {"cityCentre", 0.f, -175.f},   {"cityNorthEast", 400.f, 225.f},
    {"citySouthWest", -400.f, -575.f}, {"smallTown", 1011.f, -140.f}, {"bridge", 100.f, -1480.f},
    {"island", 80.f, -2520.f},     {"airstrip", 300.f, -2640.f},
};

class MapCentring : public MapScene, public testing::WithParamInterface<CentreCase> {};

TEST_P(MapCentring, opensAtZoomEightCentredByTheFormulaWithThePlayersIcon) {
    const CentreCase& c = GetParam();
    PutPlayer({c.x, 1.f, c.z}, 30.f);
    ui->OpenMap(true);
    const float x = c.x, z = c.z;
    // For the city centre, x = 0 and z = -175, this gives 2425 across and -1500 + 595 - 2.625 =
    // -907.625 up. The result is compared exactly below, so even reordering the arithmetic could
    // break the match in the last bit.
    const Vector2 expected{2425.f - 3.4f * x - 2425.f * x / 100000.f, -1500.f - 3.4f * z + 1500.f * z / 100000.f};
    EXPECT_EQ(ui->mapImage->anchoredPosition().x, expected.x);
    EXPECT_EQ(ui->mapImage->anchoredPosition().y, expected.y);
    EXPECT_EQ(ui->mapImage->transform()->localScale(), Vector3(8.f, 8.f, 8.f));
    EXPECT_EQ(ui->mapZSlider->value(), 8.f);
    EXPECT_NEAR(ui->mapPlayerPos->anchoredPosition().x, 0.428f * x, 1e-3f);
    EXPECT_NEAR(ui->mapPlayerPos->anchoredPosition().y, 0.428f * z, 1e-3f);
    // Yaw turns clockwise seen from above while a UI angle grows anticlockwise, so a heading of 30
    // shows as -30, which reads back as 330.
    EXPECT_NEAR(ui->mapPlayerPos->transform()->localEulerAngles().z, 330.f, 0.01f);
    // The player's icon lands near the panel's centre (the formula's z term is not exactly
    // eight times 0.428, so far south it sits a little off).
    const Vector2 me = OnScreen({c.x, 0.f, c.z});
    // At zoom 8 the icons move 3.424 units a metre. The formula moves the picture by 3.42425 a
    // metre on x, almost the same, but by 3.385 on z, so the icon drifts 0.039 a metre: about 103
    // units at z = -2640, inside the 106.6 allowed there.
    EXPECT_NEAR(me.x, 640.f, 1.f + std::abs(x) * 0.001f);
    EXPECT_NEAR(me.y, 360.f, 1.f + std::abs(z) * 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Table, MapCentring, testing::ValuesIn(kCentres),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapScene, theOriginSitsAtThePanelsCentreAtZoomEight) {
    PutPlayer({0.f, 1.f, 0.f});
    ui->OpenMap(true);
    // At the origin the terms in x and z vanish and the formula's constants are left.
    EXPECT_EQ(ui->mapImage->anchoredPosition(), Vector2(2425.f, -1500.f));
    const Vector2 origin = OnScreen(Vector3::zero);
    EXPECT_NEAR(origin.x, 640.f, 0.01f);
    EXPECT_NEAR(origin.y, 360.f, 0.01f);
}

TEST_F(MapScene, theWorldStandsStillWhileTheMapIsOpenAlsoClosedThroughEscape) {
    ui->OpenMap(true);
    EXPECT_TRUE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.f);
    // Further frames show that nothing else sets the clock going while the map is up.
    Step(3);
    EXPECT_EQ(Time::timeScale(), 0.f) << "held while open";
    ui->OpenMap(false);
    EXPECT_FALSE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);

    ui->OpenMap(true);
    InputFeed::Key(KeyCode::Escape, true);
    Step();
    InputFeed::Key(KeyCode::Escape, false);
    Step();
    EXPECT_FALSE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(ui->mapImage->transform()->childCount(), 2) << "the island overlay went with the map";
}

TEST_F(MapScene, theIslandOverlayIsTheSecondChildWhileOpenAndFitsOverTheIsland) {
    const Vector3 island = WorldLayout::kIslandCentre;
    ui->OpenMap(true);
    Transform* picture = ui->mapImage->transform();
    // The picture has two children of its own, and the overlay is put between them at index 1, so
    // the order of the children is part of what is checked.
    ASSERT_EQ(picture->childCount(), 3);
    GameObject* overlay = picture->GetChild(1)->gameObject();
    EXPECT_EQ(overlay->name(), ui->islandMap->name() + "(Clone)");
    EXPECT_NEAR(overlay->GetComponent<RectTransform>()->anchoredPosition().x, -71.1f, 1e-4f);
    EXPECT_NEAR(overlay->GetComponent<RectTransform>()->anchoredPosition().y, -638.2599f, 1e-4f);
    EXPECT_EQ(overlay->transform()->localScale(), Vector3::one);
    Step();  // the drawing fits itself after the frame's movement
    const Vector3 beach = overlay->transform()->Find("Drawing/Beach")->position();
    // The overlay's position is only half the proof: its drawn beach must also land where the
    // map's scale puts the island's centre.
    const Vector2 want = OnScreen(island);
    EXPECT_NEAR(beach.x, want.x, 0.5f);
    EXPECT_NEAR(beach.y, want.y, 0.5f);

    // The same drawing on the minimap lands on the island there too.
    ui->OpenMap(false);
    ui->SpawnIslandonMiniMap(true);
    Step();
    Transform* mini = ui->miniMap->transform();
    const Vector3 onMini = ui->spawnedIslandMap->transform()->Find("Drawing/Beach")->position();
    // The minimap's scale is 1.285 units a metre, about three times the full map's before zoom, so
    // the same drawing has to fit itself to its new parent.
    const Vector3 wantMini = mini->TransformPoint({1.285f * island.x, 1.285f * island.z, 0.f});
    EXPECT_NEAR(onMini.x, wantMini.x, 0.5f);
    EXPECT_NEAR(onMini.y, wantMini.y, 0.5f);
}

TEST_F(MapScene, openingTwiceStacksNoSecondOverlayAndClosingUnopenedKeepsTheIcons) {
    // Closing must remove an overlay and not just whatever child sits at its index, or a close
    // without one would take a child the map needs.
    ui->OpenMap(false);
    EXPECT_EQ(ui->mapImage->transform()->childCount(), 2) << "a close with no overlay leaves the icons' holder";
    ui->OpenMap(true);
    ui->OpenMap(true);
    // A second opening must leave three children, not four.
    EXPECT_EQ(ui->mapImage->transform()->childCount(), 3);
}

TEST_F(MapScene, zoomingKeepsTheSpotAtThePanelsCentre) {
    PutPlayer({200.f, 1.f, -300.f});
    ui->OpenMap(true);
    const Vector2 before = ui->mapImage->anchoredPosition();
    // Halving the zoom must halve the picture's offset too, or the spot in the middle would slide
    // away. For x = 200 the offset goes from 1740.15 to 870.075.
    ui->mapZSlider->SetValue(4.f);
    EXPECT_EQ(ui->mapImage->transform()->localScale(), Vector3(4.f, 4.f, 4.f));
    EXPECT_NEAR(ui->mapImage->anchoredPosition().x, before.x * 0.5f, 1e-3f);
    ui->LocatePlayerOnMap();
    EXPECT_EQ(ui->mapZSlider->value(), 8.f);
    EXPECT_EQ(ui->mapImage->anchoredPosition(), before) << "recentring comes back to the opening view";
}

// --- Police on the full map ---------------------------------------------------------------

TEST_F(MapScene, twoPoliceCarsAndThreeOfficersGiveFiveIconsRemovedOnClosing) {
    // Created inactive and switched on once the component is in place. The police cars below stay
    // inactive, so their FollowAI can't drive them off the positions being checked.
    AIManager* ai = GameObject::Create("AIManager", false)->AddComponent<AIManager>();
    ai->gameObject()->SetActive(true);
    const Vector3 cars[2] = {{50.f, 0.f, -20.f}, {-120.f, 0.f, 80.f}};
    for (int i = 0; i < 2; ++i) {
        GameObject* car = GameObject::Create("Police Car " + std::to_string(i), false);
        car->transform()->SetPosition(cars[i]);
        car->transform()->SetEulerAngles({0.f, 90.f * (i + 1), 0.f});
        ai->popoCars.push_back(car->AddComponent<FollowAI>());
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* cop = GameObject::Create("Officer " + std::to_string(i));
        cop->transform()->SetPosition({10.f * i, 0.f, 30.f});
        ai->alivePolice.push_back(cop->transform());
    }
    // The number of living officers is kept apart from the alivePolice list, so the test sets both
    // to agree.
    ai->AlivePolice = 3;
    ui->OpenMap(true);
    ASSERT_EQ(ui->mapPoliceLocations.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Cars come first and officers after them: indices 0 and 1 are the cars, 2 to 4 are
        // officers 0 to 2.
        Transform* icon = ui->mapPoliceLocations[i].get();
        const bool car = i < 2;
        EXPECT_EQ(icon->gameObject()->name(), (car ? ui->popoCarLocator : ui->policeLocater)->name() + "(Clone)") << i;
        EXPECT_EQ(icon->parent(), ui->mapPlayerPos->transform()->parent());
        EXPECT_EQ(icon->localScale(), Vector3(0.3f, 0.3f, 0.3f));
        const Vector3 at = car ? cars[i] : Vector3(10.f * (i - 2), 0.f, 30.f);
        EXPECT_NEAR(icon->localPosition().x, 0.428f * at.x, 1e-3f) << i;
        EXPECT_NEAR(icon->localPosition().y, 0.428f * at.z, 1e-3f) << i;
        // The cars face 90 and 180, which the map shows as 270 and 180; the officers were never
        // turned and stay at 0.
        EXPECT_NEAR(icon->localEulerAngles().z, car ? 360.f - 90.f * (i + 1) : 0.f, 0.01f) << i;
    }
    // Placed once: they do not follow the police while the map is open.
    ai->alivePolice[0]->SetPosition({500.f, 0.f, 500.f});
    Step();
    // Index 2 is the first officer, who stood at x = 0. Had the icon followed him to 500, it would
    // now be at 214.
    EXPECT_NEAR(ui->mapPoliceLocations[2]->localPosition().x, 0.f, 1e-3f);

    // Closing empties the list, so the references are copied first; each turns false once its icon
    // is destroyed.
    std::vector<Ref<Transform>> icons = ui->mapPoliceLocations;
    ui->OpenMap(false);
    Step();
    EXPECT_TRUE(ui->mapPoliceLocations.empty());
    for (const Ref<Transform>& icon : icons) EXPECT_FALSE(icon) << "destroyed on closing";
}

// --- Waypoints ----------------------------------------------------------------------------

TEST_F(MapScene, aWaypointFromCodeShowsOnTheMapAndATapThereGivesItBack) {
    // PlaceMarkerOnWorld goes by its argument's type: a Vector3 is a point in the world, a Vector2
    // a point on the screen, as used further down.
    ui->PlaceMarkerOnWorld(Vector3(100.f, 0.f, -50.f));
    EXPECT_TRUE(gm->ShowMarker);
    EXPECT_EQ(Marker(), Vector3(100.f, 0.f, -50.f));
    EXPECT_TRUE(ui->marker->gameObject()->activeSelf());
    EXPECT_NEAR(ui->marker->anchoredPosition().x, 42.8f, 1e-4f);
    EXPECT_NEAR(ui->marker->anchoredPosition().y, -21.4f, 1e-4f);

    // The pin's tip is on the spot, its head above it.
    ui->OpenMap(true);
    const Vector2 spot = OnScreen({100.f, 0.f, -50.f});
    const Vector3 head = ui->marker->transform()->Find("Head")->position();
    EXPECT_NEAR(head.x, spot.x, 0.5f);
    EXPECT_GT(head.y, spot.y + 10.f);
    ui->OpenMap(false);

    // The old waypoint is cleared first, so the one read back can come only from the screen point.
    // Going from world to screen and back must return the same spot within a centimetre.
    ui->RemoveMarker();
    ui->OpenMap(true);
    ui->PlaceMarkerOnWorld(OnScreen({100.f, 0.f, -50.f}));
    EXPECT_TRUE(gm->ShowMarker);
    EXPECT_NEAR(Marker().x, 100.f, 0.01f);
    EXPECT_EQ(Marker().y, 0.f);
    EXPECT_NEAR(Marker().z, -50.f, 0.01f);
}

struct TapCase {
    const char* name;
    int finger;      // the finger that taps
    bool otherHeld;  // another finger rests on the map elsewhere meanwhile
    bool drag;       // the finger moves well past the drag threshold first
    bool places;
};
const TapCase kTaps[] = {
    {"tapPlacesUnderTheFinger", 0, false, false, true},
    {"secondFingerPlacesWhereItTouched", 1, true, false, true},
    {"dragPlacesNothing", 0, false, true, false},
};

class MapTap : public MapScene, public testing::WithParamInterface<TapCase> {};

// With the player at the city centre, the target is about 205 pixels to the right of the panel's
// middle and 120 above it, well clear of the finger resting at (300, 300).
TEST_P(MapTap, setsTheWaypointOnlyForATapAndWhereThatPointerLifted) {
    const TapCase& c = GetParam();
    PutPlayer({0.f, 1.f, -175.f});
    ui->OpenMap(true);
    const Vector3 target{60.f, 0.f, -140.f};
    const Vector2 at = OnScreen(target);
    if (c.otherHeld) Press(0, {300.f, 300.f});
    Press(c.finger, at);
    if (c.drag) {
        // The move is spread over two frames of 60 pixels, so the UI sees a finger in motion and
        // not a single jump before the lift.
        InputFeed::PointerMove(c.finger, at + Vector2(60.f, 0.f));
        Step();
        InputFeed::PointerMove(c.finger, at + Vector2(120.f, 0.f));
        Step();
    }
    // After a drag the finger has to lift where it ended, not where it was pressed.
    Lift(c.finger, c.drag ? at + Vector2(120.f, 0.f) : at);
    EXPECT_EQ(gm->ShowMarker, c.places);
    if (c.places) {
        EXPECT_NEAR(Marker().x, target.x, 0.5f);
        EXPECT_EQ(Marker().y, 0.f) << "the world marker stands at height 0";
        EXPECT_NEAR(Marker().z, target.z, 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MapTap, testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapScene, noTapSetsAWaypointWhileTheTaxiIsDriven) {
    PutPlayer({0.f, 1.f, -175.f});
    ui->OpenMap(true);
    PlaceMarker* pm = ui->mapImage->gameObject()->GetComponent<PlaceMarker>();
    ASSERT_NE(pm, nullptr);
    // Set by hand as if left over from before: were it to survive the press, the lift could still
    // place a waypoint.
    pm->placeMarker = true;  // an earlier tap's press
    GameObject* taxi = GameObject::Create("Taxi", false);
    VehicleParent* vp = taxi->AddComponent<VehicleParent>([](VehicleParent& v) { v.crazyTaxi = true; });
    (void)vp;
    gm->carToDrive = taxi->AddComponent<MobileInputGet>();
    ASSERT_TRUE(gm->carToDrive);
    // The director knows the car by its MobileInputGet, while the taxi flag sits on the
    // VehicleParent beside it. Without this link the test would say nothing about taxis.
    ASSERT_NE(gm->carToDrive->GetComponent<VehicleParent>(), nullptr);
    const Vector2 at = OnScreen({60.f, 0.f, -140.f});
    Press(0, at);
    EXPECT_FALSE(pm->placeMarker) << "the press clears the flag in the taxi";
    Lift(0, at);
    EXPECT_FALSE(gm->ShowMarker);

    // The same car and the same tap with the flag off now set a waypoint, which shows that the
    // flag alone had held it back.
    taxi->GetComponent<VehicleParent>()->crazyTaxi = false;  // any other car
    Press(0, at);
    Lift(0, at);
    EXPECT_TRUE(gm->ShowMarker);
}

TEST_F(MapScene, theWorldMarkerCarriesATallFinishZone) {
    Transform* zone = gm->worldMarker->Find("Finish Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->gameObject()->CompareTag("Finish"));
    const BoxCollider* box = zone->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    // Half the height is how far the box reaches up from its centre, so it must be at least 200
    // tall in full.
    EXPECT_GE(box->size().y * 0.5f, 100.f) << "reached from a hill top or the bridge deck";
}

// --- The minimap's police cars ----------------------------------------------------------

TEST_F(MapScene, aPoliceCarFarAwayKeepsItsMinimapIconWhichDiesWithTheCar) {
    PutPlayer({0.f, 1.f, 0.f});
    GameObject* car = GameObject::Create("Police Car");
    GameObject* icon = Object::Instantiate(ui->popoCarLocator.get(), ui->miniMap->transform());
    car->AddComponent<PoliceLocatorUI>()->uiCar = icon->transform();
    car->transform()->SetPosition({100.f, 0.f, 0.f});
    car->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    Step();
    // 100 m times 1.285 is 128.5.
    EXPECT_NEAR(icon->transform()->localPosition().x, 128.5f, 1e-3f);
    EXPECT_NEAR(icon->transform()->localEulerAngles().z, 270.f, 0.01f);
    car->transform()->SetPosition({200.f, 0.f, 0.f});
    Step();
    // An icon that still followed the car would stand at 257 by now.
    EXPECT_NEAR(icon->transform()->localPosition().x, 128.5f, 1e-3f) << "200 m off: the icon keeps its place";
    // A Ref notices when its object is destroyed, which the raw pointer can't do. The two frames
    // after the car's destruction leave time for the icon to follow it.
    Ref<GameObject> iconRef = icon;
    Object::Destroy(car);
    Step(2);
    EXPECT_FALSE(iconRef);
}

// --- The picture --------------------------------------------------------------------------

Color Near(const Texture2D& t, Vector2 texel) {
    // Drops the fraction, so the pixel read is the one that contains the point.
    return t.GetPixel(static_cast<int>(texel.x), static_cast<int>(texel.y));
}
// Adds up the differences of the three channels and ignores alpha. The limit forgives rounding to
// 8 bits, at most about 0.012 in total, while still telling road colours from their surroundings.
bool Same(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f; }

struct Landmark {
    const char* name;
    float x, z;
    Color colour;
};
// The expected spots come from WorldLayout's own constants, so the picture is checked against the
// layout and not against copied numbers. The town's corner lies three pitches from its first
// street on both axes.
const Landmark kLandmarks[] = {
    {"mainAvenuesCrossing", WorldLayout::kCityCentre.x, WorldLayout::kCityCentre.z, MapPicture::kAvenue},
    {"citySouthWestCorner", WorldLayout::kCityX0, WorldLayout::kCityZ0, MapPicture::kStreet},
    {"townNorthEastCorner", WorldLayout::kTownX0 + 3 * WorldLayout::kTownPitch,
     WorldLayout::kTownZ0 + 3 * WorldLayout::kTownPitch, MapPicture::kStreet},
};

class MapLandmarks : public MapScene, public testing::WithParamInterface<Landmark> {};

TEST_P(MapLandmarks, aKnownCrossingLandsOnItsPixelsOfTheHudsPicture) {
    const Landmark& l = GetParam();
    Transform* ground = ui->mapImage->transform()->Find("Drawing/Ground");
    ASSERT_NE(ground, nullptr);
    const auto tex = ground->gameObject()->GetComponent<RawImage>()->texture;
    const MapPicture::Extent& e = MapPicture::kMainlandExtent;
    // Metres covered by one texel: an extent 2048 m wide on a texture of 1024 texels would give 2.
    const float m = (e.x1 - e.x0) / tex->width();
    EXPECT_TRUE(Same(Near(*tex, MapPicture::TexelOf(e, m, l.x, l.z)), l.colour)) << "the crossing itself";
    // Twenty metres off along both axes the block (or the land beside the grid) shows, not road.
    for (Vector2 off : {Vector2(20.f, 20.f), Vector2(-20.f, -20.f)}) {
        const Color c = Near(*tex, MapPicture::TexelOf(e, m, l.x + off.x, l.z + off.y));
        EXPECT_FALSE(Same(c, MapPicture::kStreet) || Same(c, MapPicture::kAvenue)) << off.x;
    }
    // And the picture's own laid images put the crossing on the same spot of the screen.
    ui->OpenMap(true);
    const Vector2 want = OnScreen({l.x, 0.f, l.z});
    const auto corners = ground->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
    // The crossing's place as a fraction of the mainland's extent, 0 at the low edge and 1 at the
    // high one. Applied between the drawn image's corners, it must meet the spot that the icons'
    // scale gives.
    const float u = (l.x - e.x0) / (e.x1 - e.x0), v = (l.z - e.z0) / (e.z1 - e.z0);
    EXPECT_NEAR(corners[0].x + u * (corners[2].x - corners[0].x), want.x, 0.5f);
    EXPECT_NEAR(corners[0].y + v * (corners[2].y - corners[0].y), want.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, MapLandmarks, testing::ValuesIn(kLandmarks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- A waypoint stays wherever it is set ------------------------------------------------------

struct SpotCase {
    const char* name;
    float x, z;
};
// Open ground, a crossing, an avenue and a plain street: the waypoint must stay where it was
// tapped on any of them, without moving to a road.
const SpotCase kSpots[] = {
    {"insideABlock", 60.f, -200.f},
    {"onTheAvenueCrossing", 100.f, -175.f},
    {"onTheMainAvenue", 0.f, -175.f},
    {"onAPlainStreet", -100.f, -275.f},
};

class MapSpot : public MapScene, public testing::WithParamInterface<SpotCase> {};

TEST_P(MapSpot, aTappedWaypointShowsOnTheMapAndStaysAfterClosing) {
    const SpotCase& c = GetParam();
    // Keeps the player 50 m from the spot, so he isn't standing on the waypoint, and puts the tap
    // about 137 pixels right of the panel's middle and 103 above it.
    PutPlayer({c.x - 40.f, 1.f, c.z - 30.f});
    ui->OpenMap(true);
    const Vector2 at = OnScreen({c.x, 0.f, c.z});
    Press(0, at);
    Lift(0, at);
    ASSERT_TRUE(gm->ShowMarker) << "the tap at " << at.x << ", " << at.y << " set no waypoint";
    EXPECT_NEAR(Marker().x, c.x, 0.05f);
    EXPECT_NEAR(Marker().z, c.z, 0.05f);
    EXPECT_TRUE(ui->marker->gameObject()->activeInHierarchy());
    ui->OpenMap(false);
    // Two seconds with the clock running again, for anything that might clear the waypoint during
    // play.
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_TRUE(gm->ShowMarker);
    // Only the pin's own flag is asked here, since the closed panel above it makes it inactive in
    // the hierarchy. With the map open, the stricter check is used.
    EXPECT_TRUE(ui->marker->gameObject()->activeSelf());
    ui->OpenMap(true);
    EXPECT_TRUE(ui->marker->gameObject()->activeInHierarchy());
    const Vector3 pin = ui->marker->transform()->position();
    // The map centres on the player each time it opens, so the pin returns to the tapped pixel
    // only if neither the waypoint nor the player has moved.
    EXPECT_NEAR(pin.x, at.x, 0.5f);
    EXPECT_NEAR(pin.y, at.y, 0.5f);
}
INSTANTIATE_TEST_SUITE_P(Table, MapSpot, testing::ValuesIn(kSpots),
                         [](const testing::TestParamInfo<SpotCase>& i) { return std::string(i.param.name); });
