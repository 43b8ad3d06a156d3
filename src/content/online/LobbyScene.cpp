#include "content/online/LobbyScene.h"

#include <string>
#include <vector>

#include "content/art/LoadingArt.h"
#include "content/common/ShadedLabel.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/RegionManager.h"

namespace LobbyScene {
namespace {

using DC = DefaultControls;

constexpr Vector2 kCentre{0.5f, 0.5f}, kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f};
constexpr Vector2 kBottomRight{1.f, 0.f};
constexpr Color kGold{1.f, 0.78f, 0.2f, 1.f};
constexpr Color kEntryColor{0.16f, 0.19f, 0.26f, 0.95f};

// The map buttons sit where the menu's ring lands for each map id (x 23, 252, 485 at y 132).
struct MapButton {
    const char* name;
    float x;
};
constexpr MapButton kMaps[] = {{"Noob Town", 23.f}, {"Jack's Street", 252.f}, {"Parkour Playground", 485.f}};
const std::vector<std::string> kRegionNames = {"USA", "Europe"};

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, TextAnchor align,
            Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour = Color::white) {
    return ShadedLabel::Create(parent, name, text, size, align, anchor, pivot, pos, box, bold, colour);
}

Button* MakeButton(GameObject* parent, const char* name, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color colour = DC::kControlColor) {
    Button* b = DC::CreateButton(parent, name, label, colour);
    DC::Place(b->gameObject(), anchor, anchor, pos, size);
    return b;
}

// A centred window with a message (its first child) and one button, hidden or shown.
GameObject* Window(GameObject* canvas, const char* name, const std::string& message, bool active) {
    Image* w = DC::CreatePanel(canvas, name, Color(0.03f, 0.04f, 0.07f, 0.92f));
    DC::Place(w->gameObject(), kCentre, kCentre, {}, {560.f, 220.f});
    Label(w->gameObject(), "Message", message, 26, TextAnchor::MiddleCenter, {0.5f, 1.f}, {0.5f, 1.f},
          {0.f, -30.f}, {520.f, 90.f}, true);
    w->gameObject()->SetActive(active);
    return w->gameObject();
}

void Build() {
    GameObject::Create("Lobby Camera")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color::black;
    });
    GameObject* canvas = DC::CreateCanvas("Lobby", {1280.f, 720.f});
    Image* bg = DC::CreateImage(canvas, "Background");
    bg->sprite = Sprite::FromTexture(LoadingArt::Background(2));
    DC::Fill(bg->gameObject());
    bg->raycastTarget = false;
    Image* wash = DC::CreateImage(canvas, "Wash", Color(0.f, 0.f, 0.f, 0.55f));
    DC::Fill(wash->gameObject());
    wash->raycastTarget = false;

    Label(canvas, "Title", "ONLINE", 64, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {40.f, -24.f}, {400.f, 80.f},
          true, kGold);
    InputField* name = DC::CreateInputField(canvas, "Name", "Your name");
    DC::Place(name->gameObject(), kTopLeft, kTopLeft, {44.f, -112.f}, {360.f, 56.f});
    name->characterLimit = 16;

    // Maps: a row of three with the ring behind the chosen one.
    GameObject* maps = DC::CreateUIObject("Maps", canvas);
    DC::Place(maps, kBottomLeft, kBottomLeft, {20.f, 190.f}, {720.f, 260.f});
    Label(maps, "Maps Heading", "MAP", 20, TextAnchor::MiddleLeft, kBottomLeft, kBottomLeft, {23.f, 250.f},
          {200.f, 28.f}, true, kGold);
    Image* ring = DC::CreatePanel(maps, "Map Ring", kGold, 16.f);
    DC::Place(ring->gameObject(), kBottomLeft, kBottomLeft, {23.f, 132.f}, {218.f, 110.f});
    ring->raycastTarget = false;
    std::vector<Button*> mapButtons;
    for (const MapButton& m : kMaps) {
        Button* b = DC::CreateButton(maps, m.name, m.name);
        RectTransform* r = DC::Place(b->gameObject(), kBottomLeft, kBottomLeft, {m.x + 6.f, 138.f}, {206.f, 98.f});
        (void)r;
        mapButtons.push_back(b);
    }

    // Modes: free-for-all above team deathmatch, the frame on the chosen one.
    GameObject* modes = DC::CreateUIObject("Modes", canvas);
    DC::Place(modes, kBottomRight, kBottomRight, {-40.f, 190.f}, {330.f, 260.f});
    Image* frame = DC::CreatePanel(modes, "Mode Frame", kGold, 16.f);
    DC::Place(frame->gameObject(), kBottomLeft, kBottomLeft, {15.f, 125.f}, {300.f, 110.f});
    frame->raycastTarget = false;
    Button* ffa = DC::CreateButton(modes, "Free For All", "FREE FOR ALL");
    DC::Place(ffa->gameObject(), kBottomLeft, kBottomLeft, {21.f, 131.f}, {288.f, 98.f});
    Button* tdm = DC::CreateButton(modes, "Team Deathmatch", "TEAM DEATHMATCH");
    DC::Place(tdm->gameObject(), kBottomLeft, kBottomLeft, {21.f, 6.f}, {288.f, 98.f});

    // Play, private rooms and the way back along the bottom.
    Button* play = MakeButton(canvas, "Play", "PLAY", kBottomLeft, {44.f, 40.f}, {300.f, 110.f}, kGold);
    if (Text* t = play->gameObject()->GetComponentInChildren<Text>()) {
        t->fontSize = 44;
        t->color = Color(0.1f, 0.08f, 0.04f, 1.f);
    }
    Button* anyRoom = MakeButton(canvas, "Any Room", "ANY ROOM", kBottomLeft, {364.f, 40.f}, {200.f, 110.f});
    Button* makePrivate = MakeButton(canvas, "Create Private", "CREATE PRIVATE", kBottomLeft, {584.f, 40.f},
                                     {230.f, 110.f});
    InputField* code = DC::CreateInputField(canvas, "Room Code", "CODE");
    DC::Place(code->gameObject(), kBottomRight, kBottomRight, {-170.f, 95.f}, {220.f, 56.f});
    code->characterLimit = 6;
    Button* join = MakeButton(canvas, "Join", "JOIN", kBottomRight, {-40.f, 95.f}, {120.f, 56.f});
    Button* back = MakeButton(canvas, "Back", "BACK", kBottomRight, {-40.f, 28.f}, {350.f, 56.f});

    // The ping panel: the dot (child 0), the ping text (child 1), the room code (child 2).
    Image* pingPanel = DC::CreatePanel(canvas, "Ping Panel", Color(0.f, 0.f, 0.f, 0.6f), 12.f);
    DC::Place(pingPanel->gameObject(), kTopRight, kTopRight, {-40.f, -30.f}, {250.f, 48.f});
    Image* dot = DC::CreateImage(pingPanel->gameObject(), "Ping Dot", Color(0.f, 1.f, 0.f, 1.f));
    dot->sprite = SpriteFactory::Get().Circle(32);
    DC::Place(dot->gameObject(), {0.f, 0.5f}, {0.f, 0.5f}, {14.f, 0.f}, {20.f, 20.f});
    Text* ping = Label(pingPanel->gameObject(), "Ping", "", 22, TextAnchor::MiddleLeft, {0.f, 0.5f}, {0.f, 0.5f},
                       {44.f, 0.f}, {200.f, 40.f}, true);
    Label(pingPanel->gameObject(), "Room Code", "", 18, TextAnchor::MiddleLeft, {0.f, 0.f}, {0.f, 1.f},
          {14.f, -4.f}, {230.f, 28.f}, false);

    // The region widget, a button of its own: the label (child 0) and the list (child 1).
    Button* regionButton = DC::CreateButton(canvas, "Region", "");
    GameObject* region = regionButton->gameObject();
    DC::Place(region, kTopRight, kTopRight, {-310.f, -30.f}, {180.f, 48.f});
    Label(region, "Region Text", "", 22, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {170.f, 40.f}, true);
    GameObject* list = DC::CreateUIObject("Region List", region);
    DC::Place(list, {0.5f, 0.f}, {0.5f, 1.f}, {0.f, -6.f}, {180.f, 50.f * static_cast<float>(kRegionNames.size())});
    for (std::size_t i = 0; i < kRegionNames.size(); ++i) {
        Image* entry = DC::CreatePanel(list, "Region " + std::to_string(i), kEntryColor, 8.f);
        DC::Place(entry->gameObject(), {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -50.f * static_cast<float>(i)}, {180.f, 46.f});
        Label(entry->gameObject(), "Entry Text", "", 20, TextAnchor::MiddleCenter, kCentre, kCentre, {},
              {170.f, 40.f}, false);
    }
    list->SetActive(false);

    // Windows: joining, not connected, errors, and the server switch's bar.
    GameObject* joinProg = Window(canvas, "Join Progress", "Finding Match...", false);
    GameObject* disconnect = Window(canvas, "Disconnected", "Connecting To Server", true);
    Text* connecting = disconnect->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    Button* reconnect = MakeButton(disconnect, "Reconnect", "RECONNECT", {0.5f, 0.f}, {0.f, 24.f}, {240.f, 64.f});
    GameObject* error = Window(canvas, "Error", "Could not join that room", false);
    Button* ok = MakeButton(error, "OK", "OK", {0.5f, 0.f}, {0.f, 24.f}, {160.f, 64.f});
    Image* serverBar = DC::CreatePanel(canvas, "Server Loading", Color(0.03f, 0.04f, 0.07f, 0.92f), 10.f);
    DC::Place(serverBar->gameObject(), {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -110.f}, {420.f, 50.f});
    Label(serverBar->gameObject(), "Server Loading Text", "Moving to the European server...", 20,
          TextAnchor::MiddleCenter, kCentre, kCentre, {}, {400.f, 40.f}, false);
    serverBar->gameObject()->SetActive(false);

    GameObject* menuObject = GameObject::Create("Online Menu");
    MPMenuUI* menu = menuObject->AddComponent<MPMenuUI>([&](MPMenuUI& m) {
        m.namefield = name;
        m.privateRoomName = code;
        m.disconnectWIndow = disconnect;
        m.errorWindow = error;
        m.connectingTxt = connecting;
        m.mapRing = ring->GetComponent<RectTransform>();
        m.pingTxt = ping;
        m.mode_selection_frame = frame->GetComponent<RectTransform>();
        m.serverLoadingBar = serverBar->gameObject();
        m.joinProg = joinProg;
    });
    RegionManager* regions = menuObject->AddComponent<RegionManager>([&](RegionManager& r) {
        r.regions = kRegionNames;
        r.dropDown = region->transform();
    });

    for (std::size_t i = 0; i < mapButtons.size(); ++i) {
        mapButtons[i]->onClick.AddPersistentListener(menu, "SelectMap", static_cast<int>(i));
    }
    ffa->onClick.AddPersistentListener(menu, "SelectGameMode", 1);
    tdm->onClick.AddPersistentListener(menu, "SelectGameMode", 2);
    play->onClick.AddPersistentListener(menu, "JoinRoomRandom");
    anyRoom->onClick.AddPersistentListener(menu, "JoinRandomMap");
    makePrivate->onClick.AddPersistentListener(menu, "CreatePrivateRoom");
    join->onClick.AddPersistentListener(menu, "JoinPrivateRoom");
    back->onClick.AddPersistentListener(menu, "GoToMainMenu");
    reconnect->onClick.AddPersistentListener(menu, "TryReconnecting");
    regionButton->onClick.AddPersistentListener(regions, "ToggleRegions");
    GameObject* errorObject = error;
    ok->onClick.AddListener([errorObject] { errorObject->SetActive(false); });
    name->onEndEdit.AddListener([menu](const std::string&) { menu->SetLumoName(); });
}

}  // namespace

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace LobbyScene
