// The online menu's panels over the stage: the basic panel (nickname, the map cards with
// their ring, the mode buttons with their frame, play, random map, the private-match button
// and its options, the doors into loadout, customisation and chest), the customisation and
// chest shells, and the windows canvas above everything (join progress, not connected,
// errors, the server switch's bar, ping and region).
//
// Sections: makers; the basic panel; the private options; the shells; the windows.

#include <string>
#include <vector>

#include "content/art/LoadingArt.h"
#include "content/common/ShadedLabel.h"
#include "content/online/LobbyParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace LobbyScene {

using DC = DefaultControls;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f}, kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f};
constexpr Vector2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kLeft{0.f, 0.5f};
}  // namespace

// ---- makers ---------------------------------------------------------------------------------------

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, int align, Vector2 anchor,
            Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour) {
    return ShadedLabel::Create(parent, name, text, size, static_cast<TextAnchor>(align), anchor, pivot, pos, box, bold,
                               colour);
}

Button* MakeButton(GameObject* parent, const char* name, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, Color colour, int fontSize, Color textColour) {
    Button* b = DC::CreateButton(parent, name, label, colour);
    DC::Place(b->gameObject(), anchor, anchor, pos, size);
    if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) {
        t->SetFontSize(fontSize);
        t->SetColor(textColour);
    }
    return b;
}

GameObject* OverlayCanvas(GameObject* menu, const char* name, int sortingOrder) {
    GameObject* canvas = DC::CreateCanvas(name, {1280.f, 720.f});
    canvas->transform()->SetParent(menu->transform(), false);
    canvas->GetComponent<Canvas>()->sortingOrder = sortingOrder;
    return canvas;
}

namespace {

constexpr int kLeftAlign = static_cast<int>(TextAnchor::MiddleLeft);
constexpr int kCentreAlign = static_cast<int>(TextAnchor::MiddleCenter);

// A panel that the animator fades: a child of `parent` filling it, with its group.
GameObject* FadingPanel(GameObject* parent, const char* name) {
    GameObject* p = DC::CreateUIObject(name, parent);
    DC::Fill(p);
    p->AddComponent<CanvasGroup>();
    return p;
}

// Buttons are placed by their corner at `pos` from the same corner of the parent.
Button* Placed(Button* b, Vector2 corner) {
    b->GetComponent<RectTransform>()->SetPivot(corner);
    return b;
}

// A gold pill with dark text: the look of the game's main actions.
Button* GoldButton(GameObject* parent, const char* name, const std::string& label, Vector2 anchor, Vector2 pos,
                   Vector2 size, int fontSize) {
    return MakeButton(parent, name, label, anchor, pos, size, kGold, fontSize, kInk);
}

// A dark card button with a coloured top edge, a heading and a line under it.
Button* CardButton(GameObject* parent, const char* name, const std::string& heading, const std::string& line,
                   Vector2 corner, Vector2 pos, Vector2 size, Color accent) {
    Button* b = DC::CreateButton(parent, name, "", kCard);
    DC::Place(b->gameObject(), corner, corner, pos, size);
    Image* edge = DC::CreatePanel(b->gameObject(), "Edge", accent, 3.f);
    DC::Place(edge->gameObject(), kTopLeft, kTopLeft, {12.f, -8.f}, {size.x - 24.f, 5.f});
    edge->SetRaycastTarget(false);
    const float mid = size.y * 0.5f;
    Label(b->gameObject(), "Heading", heading, heading.size() > 13 ? 19 : 22, kLeftAlign, kTopLeft, kTopLeft, {18.f, -(mid - 26.f)},
          {size.x - 30.f, 32.f}, true, Color::white);
    Label(b->gameObject(), "Line", line, 15, kLeftAlign, kTopLeft, kTopLeft, {18.f, -(mid + 4.f)}, {size.x - 30.f, 24.f},
          false, kMuted);
    return b;
}

// ---- the basic panel --------------------------------------------------------------------------------

struct MapCard {
    const char* name;  // the button's object name (the scripts press it)
    const char* title;
    const char* line;
    float x;           // where the menu's ring lands for this map id
};
constexpr MapCard kMaps[] = {
    {"Noob Town", "NOOB TOWN", "8 players", 23.f},
    {"Jack's Street", "JACK'S STREET", "10 players", 252.f},
    {"Parkour Playground", "PARKOUR PLAYGROUND", "6 players", 485.f},
};
constexpr Vector2 kCardSize{206.f, 138.f};
constexpr Vector2 kRingSize{218.f, 150.f};

void Header(GameObject* basic, Panels& p) {
    p.back = MakeButton(basic, "Leave Lobby", "<", kTopLeft, {24.f, -22.f}, {64.f, 56.f}, DC::kControlColor, 30);
    Placed(p.back, kTopLeft);
    Label(basic, "Title", "ONLINE", 46, kLeftAlign, kTopLeft, kTopLeft, {104.f, -14.f}, {300.f, 60.f}, true, kGold);
    Label(basic, "Subtitle", "MULTIPLAYER LOBBY", 16, kLeftAlign, kTopLeft, kTopLeft, {106.f, -64.f}, {300.f, 24.f},
          false, kMuted);
    Label(basic, "Name Heading", "NICKNAME", 16, kLeftAlign, kTopLeft, kTopLeft, {26.f, -100.f}, {200.f, 24.f}, true,
          kMuted);
    p.name = DC::CreateInputField(basic, "Name", "Your name");
    DC::Place(p.name->gameObject(), kTopLeft, kTopLeft, {24.f, -126.f}, {330.f, 52.f});
    p.name->characterLimit = 16;
}

void Doors(GameObject* basic, Panels& p) {
    constexpr float kY = -206.f;
    constexpr Vector2 kSize{232.f, 92.f};
    p.loadout = CardButton(basic, "Loadout", "LOADOUT", "Pick your guns", kTopLeft, {24.f, kY}, kSize, kGold);
    p.customise = CardButton(basic, "Customise", "CUSTOMISE", "Dress your Vrel", kTopLeft, {268.f, kY}, kSize, kCyan);
    p.chest = CardButton(basic, "Prize Chest", "PRIZE CHEST", "Open for prizes", kTopLeft, {512.f, kY}, kSize, kMagenta);
}

void Maps(GameObject* basic, Panels& p) {
    GameObject* maps = DC::CreateUIObject("Maps", basic);
    DC::Place(maps, kBottomLeft, kBottomLeft, {24.f, 24.f}, {730.f, 330.f});
    Label(maps, "Maps Heading", "SELECT MAP", 18, kLeftAlign, kBottomLeft, kBottomLeft, {23.f, 290.f}, {300.f, 28.f},
          true, kMuted);
    Image* ring = DC::CreatePanel(maps, "Map Ring", kGold, 16.f);
    DC::Place(ring->gameObject(), kBottomLeft, kBottomLeft, {23.f, 132.f}, kRingSize);
    ring->SetRaycastTarget(false);
    p.mapRing = ring->rectTransform();
    for (int i = 0; i < 3; ++i) {
        const MapCard& m = kMaps[i];
        Button* b = DC::CreateButton(maps, m.name, "", kCard, 12.f);
        DC::Place(b->gameObject(), kBottomLeft, kBottomLeft, {m.x + 6.f, 138.f}, kCardSize);
        Image* picture = DC::CreatePanel(b->gameObject(), "Picture", Color::white, 10.f);
        picture->SetSprite(Sprite::FromTexture(LoadingArt::Background(i)));
        DC::Fill(picture->gameObject(), 4.f);
        picture->SetRaycastTarget(false);
        Image* strip = DC::CreatePanel(b->gameObject(), "Strip", Color(0.02f, 0.03f, 0.06f, 0.85f), 8.f);
        DC::Place(strip->gameObject(), kBottom, kBottom, {0.f, 4.f}, {kCardSize.x - 8.f, 46.f});
        strip->SetRaycastTarget(false);
        Label(strip->gameObject(), "Map Title", m.title, std::string(m.title).size() > 14 ? 14 : 16, kCentreAlign, kTop, kTop, {0.f, -3.f},
              {kCardSize.x - 12.f, 24.f}, true, Color::white);
        Label(strip->gameObject(), "Map Players", m.line, 13, kCentreAlign, kBottom, kBottom, {0.f, 2.f},
              {kCardSize.x - 12.f, 18.f}, false, kMuted);
        p.maps.push_back(b);
    }
    // The play row under the cards.
    p.play = Placed(GoldButton(maps, "Play", "PLAY", kBottomLeft, {23.f, 0.f}, {300.f, 112.f}, 48), kBottomLeft);
    p.randomMap = Placed(MakeButton(maps, "Any Room", "RANDOM MAP", kBottomLeft, {335.f, 0.f}, {190.f, 112.f}, kCardLight, 20),
                         kBottomLeft);
    // Centre-pivoted: the menu shows it pressed by scaling it while the options are open.
    p.privateMatch = MakeButton(maps, "Private Match", "PRIVATE MATCH", kBottomLeft, {632.f, 56.f}, {190.f, 112.f},
                                kCardLight, 18);
    p.privateMatch->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
}

void Modes(GameObject* basic, Panels& p) {
    GameObject* modes = DC::CreateUIObject("Modes", basic);
    DC::Place(modes, kTopRight, kTopRight, {-24.f, -110.f}, {300.f, 250.f});
    Label(modes, "Modes Heading", "GAME MODE", 18, kLeftAlign, kTopLeft, kBottomLeft, {16.f, 4.f}, {260.f, 28.f}, true,
          kMuted);
    Image* frame = DC::CreatePanel(modes, "Mode Frame", kGold, 16.f);
    DC::Place(frame->gameObject(), kBottomLeft, kBottomLeft, {15.f, 125.f}, {270.f, 118.f});
    frame->SetRaycastTarget(false);
    p.modeFrame = frame->rectTransform();
    p.ffa = Placed(CardButton(modes, "Free For All", "FREE FOR ALL", "Every Vrel for himself", kBottomLeft, {21.f, 131.f},
                              {258.f, 106.f}, kMagenta),
                   kBottomLeft);
    p.tdm = Placed(CardButton(modes, "Team Deathmatch", "TEAM DEATHMATCH", "Red against blue", kBottomLeft, {21.f, 6.f},
                              {258.f, 106.f}, kCyan),
                   kBottomLeft);
}

// ---- the private options --------------------------------------------------------------------------

// The options fold open above the private-match button. They stay switched on while closed,
// faded out and letting touches through, so the code typed in them is kept.
void PrivateOptions(GameObject* basic, Panels& p) {
    Image* card = DC::CreatePanel(basic, "Private Options", Color(0.05f, 0.06f, 0.11f, 0.97f), 18.f);
    DC::Place(card->gameObject(), kBottomLeft, kBottom, {656.f, 150.f}, {420.f, 262.f});
    GameObject* c = card->gameObject();
    c->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.f;
        g.blocksRaycasts = false;
    });
    Image* edge = DC::CreatePanel(c, "Edge", kMagenta, 3.f);
    DC::Place(edge->gameObject(), kTopLeft, kTopLeft, {14.f, -10.f}, {392.f, 5.f});
    Label(c, "Private Title", "PRIVATE MATCH", 26, kLeftAlign, kTopLeft, kTopLeft, {22.f, -22.f}, {380.f, 36.f}, true,
          Color::white);
    Label(c, "Private Line", "Play with friends: share the six-letter code.", 15, kLeftAlign, kTopLeft, kTopLeft,
          {22.f, -58.f}, {380.f, 24.f}, false, kMuted);
    p.privateSwitch = DC::CreateToggle(c, "Private Switch", "PLAY makes a private room");
    DC::Place(p.privateSwitch->gameObject(), kTopLeft, kTopLeft, {22.f, -90.f}, {380.f, 40.f});
    p.createPrivate = Placed(GoldButton(c, "Create Private", "CREATE ROOM", kTopLeft, {22.f, -140.f}, {376.f, 50.f}, 20),
                             kTopLeft);
    p.code = DC::CreateInputField(c, "Room Code", "ENTER CODE");
    DC::Place(p.code->gameObject(), kTopLeft, kTopLeft, {22.f, -200.f}, {250.f, 50.f});
    p.code->characterLimit = 6;
    p.join = Placed(MakeButton(c, "Join", "JOIN", kTopLeft, {284.f, -200.f}, {114.f, 50.f}, kCyan, 20, kInk), kTopLeft);
}

// ---- the shells -------------------------------------------------------------------------------------

// A side panel with a title, a row of tabs, an empty grid of item slots and a done button;
// the customisation fills the grid with its store.
void CustomiseShell(GameObject* canvas, Panels& p) {
    GameObject* cc = FadingPanel(canvas, "Customise Panel");
    Image* side = DC::CreatePanel(cc, "Customise Card", kCard, 18.f);
    DC::Place(side->gameObject(), kLeft, kLeft, {24.f, 0.f}, {520.f, 660.f});
    GameObject* s = side->gameObject();
    Label(s, "Customise Title", "CUSTOMISE", 38, kLeftAlign, kTopLeft, kTopLeft, {24.f, -18.f}, {400.f, 50.f}, true, kGold);
    const std::pair<const char*, int> tabs[] = {{"OUTFIT", kCustomiseView}, {"FACE", kFaceView}};
    float x = 24.f;
    for (const auto& [label, view] : tabs) {
        Button* tab = Placed(MakeButton(s, label, label, kTopLeft, {x, -82.f}, {150.f, 46.f}, kCardLight, 18), kTopLeft);
        p.viewButtons.push_back({tab, view});
        x += 162.f;
    }
    GameObject* grid = DC::CreateUIObject("Items", s);
    DC::Place(grid, kTopLeft, kTopLeft, {24.f, -146.f}, {472.f, 400.f});
    for (int i = 0; i < 12; ++i) {
        Image* slot = DC::CreatePanel(grid, "Item Slot", Color(1.f, 1.f, 1.f, 0.06f), 12.f);
        DC::Place(slot->gameObject(), kTopLeft, kTopLeft,
                  {static_cast<float>(i % 4) * 118.f, -static_cast<float>(i / 4) * 132.f}, {108.f, 120.f});
    }
    p.customiseDone = Placed(GoldButton(s, "Customise Done", "DONE", kBottom, {0.f, 22.f}, {472.f, 62.f}, 26), kBottom);
}

// The chest view: a title over the chest, the prize row (filled by the store) and a way back.
void ChestShell(GameObject* menu, Panels& p) {
    p.chestCanvas = OverlayCanvas(menu, kChestCanvas, 2);
    GameObject* panel = FadingPanel(p.chestCanvas, "Chest Panel");
    Label(panel, "Chest Title", "PRIZE CHEST", 46, kCentreAlign, kTop, kTop, {0.f, -24.f}, {700.f, 60.f}, true, kGold);
    Label(panel, "Chest Line", "Watch a video to open the chest and win a prize", 18, kCentreAlign, kTop, kTop,
          {0.f, -82.f}, {700.f, 28.f}, false, kMuted);
    GameObject* prizes = DC::CreateUIObject("Prizes", panel);
    DC::Place(prizes, kBottom, kBottom, {0.f, 110.f}, {640.f, 110.f});
    for (int i = 0; i < 5; ++i) {
        Image* slot = DC::CreatePanel(prizes, "Prize Slot", Color(0.05f, 0.06f, 0.11f, 0.85f), 14.f);
        DC::Place(slot->gameObject(), kLeft, kLeft, {static_cast<float>(i) * 130.f + 6.f, 0.f}, {118.f, 104.f});
    }
    p.chestBack = Placed(MakeButton(panel, "Chest Back", "BACK", kBottomLeft, {24.f, 24.f}, {180.f, 60.f},
                                    DC::kControlColor, 22),
                         kBottomLeft);
}

}  // namespace

Image* Shade(GameObject* parent, float width, float alpha) {
    Image* shade = DC::CreateImage(parent, "Shade", Color(0.01f, 0.01f, 0.04f, alpha));
    // Solid over the first two thirds, then fading out to the right.
    static const std::shared_ptr<Sprite> fade = [] {
        constexpr int kW = 96;
        auto t = std::make_shared<Texture2D>(kW, 4);
        t->name = "Lobby Shade";
        t->wrapMode = TextureWrapMode::Clamp;
        for (int x = 0; x < kW; ++x) {
            const float a = x < 64 ? 1.f : 1.f - static_cast<float>(x - 64) / 31.f;
            for (int y = 0; y < 4; ++y) t->SetPixel(x, y, Color(1.f, 1.f, 1.f, a));
        }
        t->Apply();
        return Sprite::FromTexture(t);
    }();
    shade->SetSprite(fade);
    DC::Place(shade->gameObject(), kLeft, kLeft, {0.f, 0.f}, {width, 720.f});
    shade->SetRaycastTarget(false);
    return shade;
}

Panels BuildPanels(GameObject* menu) {
    Panels p;
    p.canvas = OverlayCanvas(menu, kMainCanvas, 0);
    GameObject* basic = FadingPanel(p.canvas, "Basic");
    // A soft shade behind the left column keeps the panels readable over the neon.
    Shade(basic, 860.f, 0.55f);
    Header(basic, p);
    Doors(basic, p);
    Maps(basic, p);
    Modes(basic, p);
    PrivateOptions(basic, p);
    CustomiseShell(p.canvas, p);
    ChestShell(menu, p);
    return p;
}

// ---- the windows ------------------------------------------------------------------------------------

namespace {

// A window: a card whose first child is its message (the menu writes the first child's
// text), drawn over the card, with the accent edge and the title above it.
GameObject* Window(GameObject* canvas, const char* name, const std::string& title, const std::string& message,
                   bool active, Color accent) {
    Image* card = DC::CreatePanel(canvas, name, Color(0.05f, 0.06f, 0.11f, 0.98f), 20.f);
    DC::Place(card->gameObject(), kCentre, kCentre, {}, {560.f, 250.f});
    GameObject* w = card->gameObject();
    Shadow* shadow = w->AddComponent<Shadow>();
    shadow->effectColor = Color(0.f, 0.f, 0.f, 0.6f);
    shadow->effectDistance = {0.f, -8.f};
    Label(w, "Message", message, 24, kCentreAlign, kCentre, kCentre, {0.f, 6.f}, {500.f, 70.f}, true, Color::white);
    Image* edge = DC::CreatePanel(w, "Edge", accent, 3.f);
    DC::Place(edge->gameObject(), kTop, kTop, {0.f, -12.f}, {520.f, 5.f});
    Label(w, "Window Title", title, 28, kCentreAlign, kTop, kTop, {0.f, -28.f}, {520.f, 40.f}, true, accent);
    w->SetActive(active);
    return w;
}

}  // namespace

Windows BuildWindows(GameObject* menu) {
    Windows w;
    w.canvas = OverlayCanvas(menu, "Lobby Windows", 10);
    GameObject* c = w.canvas;
    // The ping panel: the dot (child 0), the ping text (child 1), the room code (child 2).
    Image* pingPanel = DC::CreatePanel(c, "Ping Panel", Color(0.f, 0.f, 0.f, 0.6f), 12.f);
    DC::Place(pingPanel->gameObject(), kTopRight, kTopRight, {-24.f, -22.f}, {246.f, 48.f});
    Image* dot = DC::CreateImage(pingPanel->gameObject(), "Ping Dot", Color(0.f, 1.f, 0.f, 1.f));
    dot->SetSprite(SpriteFactory::Get().Circle(32));
    DC::Place(dot->gameObject(), kLeft, kLeft, {14.f, 0.f}, {18.f, 18.f});
    w.ping = Label(pingPanel->gameObject(), "Ping", "", 20, kLeftAlign, kLeft, kLeft, {40.f, 0.f}, {200.f, 40.f}, true,
                   Color::white);
    Label(pingPanel->gameObject(), "Room Code", "", 16, kLeftAlign, {0.f, 0.f}, {0.f, 1.f}, {14.f, -4.f}, {160.f, 24.f},
          false, kMuted);
    // The region widget, a button of its own: the label (child 0) and the list (child 1).
    w.regionNames = {"USA", "Europe"};
    w.region = DC::CreateButton(c, "Region", "", Color(0.f, 0.f, 0.f, 0.6f), 12.f);
    GameObject* region = w.region->gameObject();
    DC::Place(region, kTopRight, kTopRight, {-282.f, -22.f}, {130.f, 48.f});
    Label(region, "Region Text", "", 20, kCentreAlign, kCentre, kCentre, {}, {124.f, 40.f}, true, Color::white);
    GameObject* list = DC::CreateUIObject("Region List", region);
    DC::Place(list, kBottom, kTop, {0.f, -6.f}, {130.f, 50.f * static_cast<float>(w.regionNames.size())});
    for (std::size_t i = 0; i < w.regionNames.size(); ++i) {
        Image* entry = DC::CreatePanel(list, "Region " + std::to_string(i), kCardLight, 8.f);
        DC::Place(entry->gameObject(), kTop, kTop, {0.f, -50.f * static_cast<float>(i)}, {130.f, 46.f});
        Label(entry->gameObject(), "Entry Text", "", 18, kCentreAlign, kCentre, kCentre, {}, {124.f, 40.f}, false,
              Color::white);
    }
    list->SetActive(false);

    // Joining, not connected, errors, and the server switch's bar.
    w.joinProg = Window(c, "Join Progress", "PLEASE WAIT", "Finding Match...", false, kGold);
    w.disconnect = Window(c, "Disconnected", "OFFLINE", "Connecting To Server", true, kMagenta);
    w.connecting = w.disconnect->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    w.reconnect = GoldButton(w.disconnect, "Reconnect", "RECONNECT", kCentre, {0.f, -78.f}, {240.f, 60.f}, 22);
    w.error = Window(c, "Error", "OOPS", "Could not join that room", false, kMagenta);
    w.errorOk = GoldButton(w.error, "OK", "OK", kCentre, {0.f, -78.f}, {180.f, 60.f}, 22);
    Image* serverBar = DC::CreatePanel(c, "Server Loading", Color(0.05f, 0.06f, 0.11f, 0.95f), 12.f);
    DC::Place(serverBar->gameObject(), kTop, kTop, {0.f, -90.f}, {440.f, 52.f});
    Label(serverBar->gameObject(), "Server Loading Text", "Moving to the European server...", 20, kCentreAlign, kCentre,
          kCentre, {}, {420.f, 40.f}, false, Color::white);
    w.serverBar = serverBar->gameObject();
    w.serverBar->SetActive(false);
    return w;
}

}  // namespace LobbyScene
