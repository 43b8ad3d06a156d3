/*
 * Supplies the game's half of start-up: the table of command-line flags and the Boot function that
 * main hands to RunApp by pointer. Main parses the arguments against the table first, so Boot
 * receives options that have already been split into flags and values. Boot registers the quality
 * levels and the scenes, then turns the flags into state held by other modules (MenuUI,
 * WorldScene, WorldEffects, OnlineMaps), and loads the first scene last, so that scene starts with
 * all of it in place. A flag value that does not parse is logged and start-up carries on.
 */
#include "content/Content.h"

#include <cstdlib>
#include <string>

#include "content/DemoScene.h"
#include "content/GraphicsQuality.h"
#include "content/UiTestCanvas.h"
#include "content/boot/BootScene.h"
#include "content/characters/CharacterLineup.h"
#include "content/fx/BloodPreview.h"
#include "content/fx/WorldEffects.h"
#include "content/menu/MenuScene.h"
#include "content/menu/MenuSet.h"
#include "content/minigames/FootballPreview.h"
#include "content/online/LobbyScene.h"
#include "content/online/AvatarPreview.h"
#include "content/online/EmotePreview.h"
#include "content/online/MovementPreview.h"
#include "content/online/RelayPreview.h"
#include "content/online/FeedPreview.h"
#include "content/online/KillPreview.h"
#include "content/online/BlastPreview.h"
#include "content/online/PickUpPreview.h"
#include "content/online/MatchBlastPreview.h"
#include "content/online/RespawnPreview.h"
#include "content/online/VehiclesPreview.h"
#include "content/online/MatchHudPreview.h"
#include "content/online/VehiclePanelsPreview.h"
#include "content/online/guns/GunsPreview.h"
#include "content/online/maps/MapsPreview.h"
#include "content/online/MatchScene.h"
#include "content/online/OnlineMaps.h"
#include "content/online/maps/ParkourPreview.h"
#include "content/online/PodiumPreview.h"
#include "content/previews/PropsPreview.h"
#include "content/previews/PhonePreview.h"
#include "content/previews/SelfiePreview.h"
#include "content/previews/FightersPreview.h"
#include "content/story/StoryFinalePreview.h"
#include "content/story/StoryRacePreview.h"
#include "content/story/StorySetPreview.h"
#include "content/previews/CarFirePreview.h"
#include "content/previews/StoryPreview.h"
#include "content/activities/TaxiScenes.h"
#include "content/previews/TaxiPreview.h"
#include "content/previews/PoliceHeliPreview.h"
#include "content/previews/ShopPreview.h"
#include "content/previews/PolicePreview.h"
#include "content/previews/TrafficPreview.h"
#include "content/previews/MapPreview.h"
#include "content/hud/HudScreensPreview.h"
#include "content/minigames/BasketballPreview.h"
#include "content/previews/MarksPreview.h"
#include "content/previews/GolfPropsPreview.h"
#include "content/previews/GroundPreview.h"
#include "content/previews/PreviewScenes.h"
#include "content/vehicles/ChaseCamPreview.h"
#include "content/vehicles/HeliPreview.h"
#include "content/vehicles/PlanePreview.h"
#include "content/vehicles/StuntPreview.h"
#include "content/activities/StuntParkPreview.h"
#include "content/vehicles/EngineFxPreview.h"
#include "content/vehicles/CarDamagePreview.h"
#include "content/vehicles/FleetPreview.h"
#include "content/vehicles/VehiclePreview.h"
#include "content/vehicles/VehicleTestScene.h"
#include "content/weapons/WeaponsRange.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "engine/app/Debug.h"
#include "engine/core/SceneManager.h"
#include "interface/MenuUI.h"

namespace Content {
namespace {

// Each flag name is used twice, once in the table in Flags and once where Boot reads it. Sharing
// the constant keeps the spelling that is parsed and the spelling that is looked up the same.
constexpr const char* kStartWorld = "--start-world";
constexpr const char* kCamera = "--camera";
constexpr const char* kTimeOfDay = "--time-of-day";
constexpr const char* kMatchPlayers = "--match-players";
constexpr const char* kMatchSeconds = "--match-seconds";

// The whole number a flag gives, within [lo, hi]; 0 (the map's own) with one logged line
// when it is not one.
int WholeFlag(const AppOptions& options, const char* flag, int lo, int hi) {
    // An absent flag gives the same 0 as a bad value, only without the log line, so the caller
    // cannot tell them apart. Both callers pass a lower bound above 0, which keeps 0 free for this
    // meaning.
    if (!options.HasFlag(flag)) return 0;
    // The text needs a named copy here, because end points into its characters after strtol and is
    // read on the next lines.
    const std::string text = options.Flag(flag);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The first test catches text with no digits at all, the second catches anything left over:
    // "12" passes, "12x" stops at the x and "" never moves end. A number too large for a long
    // comes back as the largest long, which the range test then turns down.
    if (end == text.c_str() || *end != '\0' || v < lo || v > hi) {
        Debug::LogErrorF(flag, " wants a whole number from ", lo, " to ", hi, ", not \"", text, "\"; ignored");
        return 0;
    }
    // The range test has already bounded v by two ints, so the narrowing loses nothing.
    return static_cast<int>(v);
}

// A new scene needs its own line here, before Boot reaches LoadScene. DemoScene and UiTestCanvas
// show the pattern: their Register only hands SceneManager an index, a name and a build function,
// and creates no objects.
void RegisterScenes() {
    BootScene::Register();
    MenuScene::Register();
    WorldScene::Register();
    MatchScene::Register();
    MatchHudPreview::Register();
    VehiclePanelsPreview::Register();
    AvatarPreview::Register();
    EmotePreview::Register();
    MovementPreview::Register();
    RelayPreview::Register();
    PickUpPreview::Register();
    MatchBlastPreview::Register();
    RespawnPreview::Register();
    VehiclesPreview::Register();
    KillPreview::Register();
    BlastPreview::Register();
    FeedPreview::Register();
    GunsPreview::Register();
    MapsPreview::Register();
    ParkourPreview::Register();
    PodiumPreview::Register();
    LobbyScene::Register();
    DemoScene::Register();
    UiTestCanvas::Register();
    WeaponsRange::Register();
    VehiclePreview::Register();
    FleetPreview::Register();
    ChaseCamPreview::Register();
    StuntPreview::Register();
    StuntParkPreview::Register();
    HeliPreview::Register();
    PlanePreview::Register();
    EngineFxPreview::Register();
    CarDamagePreview::Register();
    GroundPreview::Register();
    CharacterLineup::Register();
    FightersPreview::Register();
    StorySetPreview::Register();
    StoryFinalePreview::Register();
    StoryRacePreview::Register();
    PolicePreview::Register();
    PoliceHeliPreview::Register();
    TrafficPreview::Register();
    CarFirePreview::Register();
    ShopPreview::Register();
    BloodPreview::Register();
    PropsPreview::Register();
    MapPreview::Register();
    HudScreensPreview::Register();
    BasketballPreview::Register();
    StoryPreview::Register();
    TaxiScenes::Register();
    TaxiPreview::Register();
    MarksPreview::Register();
    GolfPropsPreview::Register();
    VehicleTestScene::Register();
    FootballPreview::Register();
    SelfiePreview::Register();
    PhonePreview::Register();
    MenuSet::RegisterPreview();
}

}  // namespace

const std::vector<GameFlag>& Flags() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Main asks for the table while parsing and again for the usage text. The second field
    // names the flag's value; it is empty for the start-world flag, which Boot tests for presence
    // alone.
    static const std::vector<GameFlag> flags = {
        {kStartWorld, "", "play the first hero at once from the first menu and go to the world"},
        {kCamera, "x,y,z,pitch,yaw", "hold the world's camera at this pose (metres, degrees)"},
        {kTimeOfDay, "HOURS", "start the world at this hour of the day (0 to 24, 18.5 is half past six)"},
        {kMatchPlayers, "N", "online rooms hold N players (2 to 12) and start as soon as they are full"},
        {kMatchSeconds, "SECONDS", "online rounds last this long (10 to 3600), the countdown included"},
    };
    return flags;
}

void Boot(const AppOptions& options) {
    GraphicsQuality::Register();
    RegisterScenes();
    // Unlike the scenes in RegisterScenes, these are registered with the command line in hand.
    PreviewScenes::Register(options);
    // Assigned on every boot, so leaving the flag out sets it to false.
    MenuUI::autoStart = options.HasFlag(kStartWorld);
    if (options.HasFlag(kCamera)) {
        std::string error;
        const auto pose = PosedCamera::Parse(options.Flag(kCamera), error);
        if (!pose) Debug::LogErrorF("--camera ignored: ", error);
        // Reached after a failed parse too, in which case WorldScene is given the empty pose.
        WorldScene::SetCameraPose(pose);
    }
    if (options.HasFlag(kTimeOfDay)) {
        // A bad number is logged and the world keeps its own morning.
        const std::string text = options.Flag(kTimeOfDay);
        char* end = nullptr;
        const float hour = std::strtof(text.c_str(), &end);
        // The whole text has to be one number: "18.5" passes, while "18:30" stops at the colon and
        // is logged. Both 0 and 24 are accepted. The comparisons also turn down the words strtof
        // understands, since infinity is above 24 and a NaN fails every comparison.
        if (end != text.c_str() && *end == '\0' && hour >= 0.f && hour <= 24.f) WorldEffects::startHour = hour;
        else Debug::LogErrorF("--time-of-day wants an hour from 0 to 24, not \"", text, "\"");
    }
    // Called whether or not the flags were given. Asking for 6 players and no length passes {6,
    // 0}, and with neither flag it passes {0, 0}, where 0 leaves that setting to the map.
    OnlineMaps::SetShortMatch({WholeFlag(options, kMatchPlayers, 2, 12), WholeFlag(options, kMatchSeconds, 10, 3600)});
    // --scene opens one scene on its own (the engine loads it after boot), for checks and
    // screenshots; otherwise the game starts at the boot scene, which opens the menu.
    if (options.scene.empty()) SceneManager::LoadScene(BootScene::kBuildIndex);
}

}  // namespace Content
