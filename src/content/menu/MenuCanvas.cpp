#include "content/menu/MenuCanvas.h"

#include "content/art/Painter.h"
#include "content/menu/MenuCanvasKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace MenuCanvasKit {

using DC = DefaultControls;

namespace {

// White, opaque on the left and fading to nothing on the right; tinted by the image colour.
std::shared_ptr<Sprite> SideFade() {
    Painter p(256, 4);
    for (int x = 0; x < p.width(); ++x) {
        const float t = static_cast<float>(x) / static_cast<float>(p.width() - 1);
        const float a = t < 0.45f ? 1.f : 1.f - (t - 0.45f) / 0.55f;
        for (int y = 0; y < p.height(); ++y) p.Blend(x, y, Color(1.f, 1.f, 1.f, a * a));
    }
    return Sprite::FromTexture(p.ToTexture());
}

// White at the bottom fading to nothing at the top.
std::shared_ptr<Sprite> BottomFade() {
    Painter p(4, 128);
    for (int y = 0; y < p.height(); ++y) {
        const float a = 1.f - static_cast<float>(y) / static_cast<float>(p.height() - 1);
        for (int x = 0; x < p.width(); ++x) p.Blend(x, y, Color(1.f, 1.f, 1.f, a * a));
    }
    return Sprite::FromTexture(p.ToTexture());
}

// A switch's face, 148 x 76 (twice its size on the canvas): the track with its knob, and a
// soft shadow under the knob.
std::shared_ptr<Sprite> SwitchFace(bool on) {
    Painter p(148, 76);
    const Color track = on ? kGold : Color(0.3f, 0.33f, 0.4f, 1.f);
    p.FillCapsule({38.f, 38.f}, {110.f, 38.f}, 36.f, track);
    const float x = on ? 110.f : 38.f;
    p.FillCircle({x + 1.5f, 35.f}, 30.f, Color(0.f, 0.f, 0.f, 0.3f), 3.f);
    p.FillCircle({x, 38.f}, 29.f, on ? Color::white : Color(0.86f, 0.88f, 0.92f, 1.f), 1.5f);
    return Sprite::FromTexture(p.ToTexture());
}

// The shade that keeps the buttons readable over the set, on a canvas of its own under the
// menu's (the menu canvas's first child has to be the main screen).
void Backdrop() {
    GameObject* canvas = DC::CreateCanvas("Menu Backdrop", {1280.f, 720.f});
    canvas->GetComponent<Canvas>()->sortingOrder = -1;
    Image* wash = DC::CreateImage(canvas, "Wash", Color(0.01f, 0.02f, 0.06f, 0.78f));
    wash->SetSprite(SideFade());
    wash->SetRaycastTarget(false);
    RectTransform* rt = wash->rectTransform();
    rt->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    rt->SetPivot({0.f, 0.5f});
    rt->SetSizeDelta({820.f, 0.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    Image* floor = DC::CreateImage(canvas, "Floor", Color(0.01f, 0.02f, 0.06f, 0.7f));
    floor->SetSprite(BottomFade());
    floor->SetRaycastTarget(false);
    RectTransform* frt = floor->rectTransform();
    frt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    frt->SetPivot({0.5f, 0.f});
    frt->SetSizeDelta({0.f, 170.f});
    frt->SetAnchoredPosition({0.f, 0.f});
}

// The usual title: the name in gold over a thin rule, and the line under it.
void TitleArt(GameObject* screen) {
    // Below the top banner's strip (96 high, centred), which a return to the menu puts up.
    GameObject* art = Group(screen, MenuCanvas::kTitleArt, kTopLeft, kTopLeft, {64.f, -104.f}, {620.f, 140.f});
    Text* name = Label(art, "Name", "KORVATH", 78, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {0.f, 0.f},
                       {620.f, 92.f}, true, kGold);
    Shade(name, 4.f, 0.6f);
    Image* rule = DC::CreatePanel(art, "Rule", kGold, 3.f);
    rule->SetRaycastTarget(false);
    DC::Place(rule->gameObject(), kTopLeft, kTopLeft, {4.f, -94.f}, {260.f, 6.f});
    Text* line = Label(art, "Tagline", "OPEN CITY  \xE2\x80\xA2  FAST CARS  \xE2\x80\xA2  NO RULES", 20, TextAnchor::UpperLeft,
                       kTopLeft, kTopLeft, {4.f, -108.f}, {600.f, 28.f}, true, kSoftWhite);
    Shade(line);
}

// The event's title: the name in neon pink on a tilted ribbon.
GameObject* EventTitle(GameObject* screen) {
    GameObject* art = Group(screen, "Event Title", kTopLeft, kTopLeft, {64.f, -104.f}, {620.f, 140.f});
    const Color neon(1.f, 0.35f, 0.75f, 1.f);
    Image* glow = Picture(art, "Glow", SpriteFactory::Get().SoftGlow(256), Color(1.f, 0.2f, 0.6f, 0.35f), kTopLeft,
                          kTopLeft, {-40.f, 10.f}, {600.f, 140.f});
    glow->SetRaycastTarget(false);
    Text* name = Label(art, "Name", "KORVATH", 78, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {0.f, 0.f},
                       {620.f, 92.f}, true, neon);
    Outlined(name, 3.f, 0.8f);
    Image* ribbon = DC::CreatePanel(art, "Ribbon", Color(0.3f, 0.85f, 1.f, 1.f), 6.f);
    ribbon->SetRaycastTarget(false);
    DC::Place(ribbon->gameObject(), kTopLeft, kTopLeft, {8.f, -96.f}, {330.f, 40.f});
    ribbon->transform()->SetLocalEulerAngles({0.f, 0.f, 3.f});
    InkOnLight(Label(ribbon->gameObject(), "Text", "ZUDER CITY EVENT", 22, TextAnchor::MiddleCenter, kCentre, kCentre,
                     {}, {330.f, 40.f}, true, kInk));
    art->SetActive(false);
    return art;
}

// One of the column's buttons: a wide pill with an icon, a bold label and a hint under it.
Button* MainButton(GameObject* screen, const std::string& name, const std::string& label, Color colour, Color ink,
                   std::shared_ptr<Sprite> icon, float y, float height) {
    Button* b = Pill(screen, name, label, colour, ink, {360.f, height}, std::move(icon));
    DC::Place(b->gameObject(), kTopLeft, kTopLeft, {64.f, y}, {360.f, height});
    Shade(b->GetComponent<Image>(), 4.f, 0.45f);
    return b;
}

}  // namespace

void BuildMainScreen(GameObject* canvas, MenuCanvas::Built& b) {
    GameObject* screen = FullScreen(canvas, MenuCanvas::kMainScreen, false);
    TitleArt(screen);  // first child: the event hides it
    b.eventTitle = EventTitle(screen);

    b.play = MainButton(screen, "Play", "PLAY", kGold, kInk, PlayIcon(), -262.f, 84.f);
    const Color glass = kMenuGlass;
    b.online = MainButton(screen, "Online", "ONLINE", glass, Color::white, GlobeIcon(), -360.f, 64.f);
    b.settings = MainButton(screen, "Settings Button", "SETTINGS", glass, Color::white, GearIcon(), -438.f, 64.f);
    b.exit = MainButton(screen, "Exit", "EXIT", glass, Color::white, PowerIcon(), -516.f, 64.f);
    Label(b.online->gameObject(), "Badge", "LIVE", 13, TextAnchor::MiddleCenter, kRight, kRight, {-22.f, 0.f},
          {56.f, 22.f}, true, Color(0.45f, 1.f, 0.55f, 1.f));

    // The links along the bottom, small round buttons.
    struct Link {
        const char* name;
        std::shared_ptr<Sprite> icon;
        Color colour;
    };
    const Link links[6] = {
        {"Twitter", BirdIcon(), Color(0.11f, 0.6f, 0.95f, 0.95f)},
        {"YouTube", VideoIcon(), Color(0.9f, 0.12f, 0.12f, 0.95f)},
        {"Instagram", CameraIcon(), Color(0.78f, 0.22f, 0.55f, 0.95f)},
        {"Discord", CommunityIcon(), Color(0.35f, 0.4f, 0.92f, 0.95f)},
        {"Privacy", ShieldIcon(), Color(0.2f, 0.62f, 0.42f, 0.95f)},
        {"Store Page", StoreIcon(), Color(0.13f, 0.7f, 0.5f, 0.95f)},
    };
    for (int i = 0; i < 6; ++i) {
        b.links[static_cast<std::size_t>(i)] =
            RoundIcon(screen, links[i].name, links[i].icon, "", links[i].colour, kBottomLeft,
                      {64.f + 30.f + static_cast<float>(i) * 66.f, 54.f}, 56.f);
    }
    Label(screen, "Version", "v3", 14, TextAnchor::LowerRight, kBottomRight, kBottomRight, {-18.f, 12.f},
          {120.f, 18.f}, false, kDim);
}

GameObject* Modal(GameObject* parent, const std::string& name, const std::string& title, Vector2 size, bool group,
                  GameObject** screenOut) {
    GameObject* screen = FullScreen(parent, name, group);
    Dimmer(screen, Color(0.01f, 0.02f, 0.05f, 0.7f));
    Image* card = Card(screen, "Card", kMenuCard, 26.f, kCentre, kCentre, {}, size);
    Image* rim = DC::CreatePanel(card->gameObject(), "Rim", Color(1.f, 0.8f, 0.25f, 0.35f), 26.f);
    rim->SetSprite(SpriteFactory::Get().RoundedRect(26, 2));
    rim->SetRaycastTarget(false);
    DC::Fill(rim->gameObject());
    Text* heading = Label(card->gameObject(), "Title", title, 34, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -20.f},
                          {size.x - 40.f, 46.f}, true, kGold);
    Shade(heading, 2.f);
    if (screenOut) *screenOut = screen;
    return card->gameObject();
}

GameObject* SettingRow(GameObject* parent, const std::string& name, const std::string& caption, Vector2 anchor,
                       Vector2 pos, Vector2 size) {
    Image* row = DC::CreatePanel(parent, name, kRow, 12.f);
    row->SetRaycastTarget(false);
    DC::Place(row->gameObject(), anchor, anchor, pos, size);
    Label(row->gameObject(), "Caption", caption, 19, TextAnchor::MiddleLeft, kLeft, kLeft, {18.f, 0.f},
          {size.x * 0.6f, size.y}, true, Color::white);
    return row->gameObject();
}

Toggle* Switch(GameObject* row, const std::string& name) {
    GameObject* root = DC::CreateUIObject(name, row);
    DC::Place(root, kRight, kRight, {-14.f, 0.f}, {74.f, 38.f});
    Image* hit = root->AddComponent<Image>();
    hit->SetColor(Color::clear);
    // Each state is one picture (the toggle shows and hides only its graphic, not what
    // hangs under it): the grey track with the knob left, the gold one with the knob right.
    Image* off = DC::CreateImage(root, "Background");
    off->SetSprite(SwitchFace(false));
    DC::Fill(off->gameObject());
    Image* on = DC::CreateImage(root, "Checkmark");
    on->SetSprite(SwitchFace(true));
    on->SetRaycastTarget(false);
    DC::Fill(on->gameObject());
    return root->AddComponent<Toggle>([&](Toggle& t) {
        t.graphic = on;
        t.targetGraphic = off;
    });
}

}  // namespace MenuCanvasKit

namespace MenuCanvas {

Built Build() {
    MenuCanvasKit::Backdrop();
    Built b;
    b.root = DefaultControls::CreateCanvas("Menu", {1280.f, 720.f});
    MenuCanvasKit::BuildMainScreen(b.root, b);
    MenuCanvasKit::BuildHeroScreen(b.root, b);
    MenuCanvasKit::BuildSettings(b.root, b);
    MenuCanvasKit::BuildDialogs(b.root, b);
    return b;
}

}  // namespace MenuCanvas
