/*
 * Builds and drives a placeholder advert screen out of plain UI widgets, with its picture drawn
 * from generated sprites, so it needs no image files. The canvas, the full-screen advert and each
 * banner are built on first use, then kept and only switched on or off. ShowFullScreen stores the
 * kind and duration, SetRemaining feeds in the time left, and ShowCountdown turns both into ring,
 * numbers, bar and close button. No clock runs here: the caller has to supply the remaining
 * seconds. Taps go out through the callbacks in actions_, each checked for being set before it is
 * called.
 */
#include "platform/ads/AdPlaceholderView.h"

// Sections: art helpers · the full-screen advert · the banner · state.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace {

using DC = DefaultControls;

// ---- art helpers -------------------------------------------------------------------------

// The made-up game the placeholder advertises, and its colours: a night drive in neon.
constexpr const char* kGameName = "Skyline Drift";
constexpr const char* kTagline = "Race the city after dark";
constexpr Color kNight{0.06f, 0.03f, 0.16f, 1.f};
constexpr Color kDusk{0.36f, 0.08f, 0.38f, 1.f};
constexpr Color kGlow{1.f, 0.35f, 0.55f, 0.85f};
constexpr Color kSun{1.f, 0.62f, 0.30f, 1.f};
constexpr Color kCity{0.10f, 0.04f, 0.20f, 1.f};
constexpr Color kGround{0.08f, 0.02f, 0.14f, 1.f};
constexpr Color kGrid{1.f, 0.25f, 0.75f, 0.45f};
constexpr Color kRoad{0.12f, 0.11f, 0.16f, 1.f};
constexpr Color kNeon{0.25f, 0.95f, 1.f, 1.f};
constexpr Color kGlass{0.02f, 0.02f, 0.06f, 0.92f};
constexpr Color kBadge{1.f, 0.80f, 0.16f, 1.f};
constexpr Color kInstall{0.13f, 0.70f, 0.33f, 1.f};
constexpr Color kIcon{1.f, 0.42f, 0.18f, 1.f};
constexpr Color kInk{0.09f, 0.09f, 0.13f, 1.f};
constexpr Color kGrey{0.42f, 0.44f, 0.50f, 1.f};
constexpr Color kCarBody{0.20f, 0.06f, 0.32f, 1.f};
constexpr Color kCarCabin{0.12f, 0.04f, 0.22f, 1.f};
constexpr Color kCarGlass{0.10f, 0.32f, 0.48f, 1.f};
constexpr Color kCarTyre{0.13f, 0.12f, 0.17f, 1.f};
constexpr Color kNeonPink{1.f, 0.22f, 0.52f, 1.f};
constexpr float kStoreBar = 128;  // height of the store bar along the bottom

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kHorizon = 0.42f;  // share of the screen height below the horizon

// Base for the decorative pieces. Raycasts are switched off so that art laid over a button does
// not swallow its taps. A null sprite leaves a plain rectangle, which is what Block relies on.
Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
               Color color, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    Image* img = DC::CreateImage(parent, name, color);
    img->SetSprite(std::move(sprite));
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), anchor, pivot, pos, size);
    return img;
}

Image* Block(GameObject* parent, const std::string& name, Color color, Vector2 anchor,
             Vector2 pivot, Vector2 pos, Vector2 size) {
    return Picture(parent, name, nullptr, color, anchor, pivot, pos, size);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            Color color, TextAnchor align, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box,
            bool bold = false) {
    Text* t = DC::CreateText(parent, name, text, size, color, align);
    DC::Place(t->gameObject(), anchor, pivot, pos, box);
    if (bold) t->SetFontStyle(FontStyle::Bold);
    return t;
}

// y grows upward, so the negated second value drops the shadow down and to the right.
void Shade(Text* t, float distance) {
    t->gameObject()->AddComponent<Shadow>([&](Shadow& s) {
        s.effectColor = Color(0, 0, 0, 0.6f);
        s.effectDistance = {distance, -distance};
    });
}

// A row of towers of made-up heights, with a few masts: the city on the horizon.
std::shared_ptr<Sprite> Skyline() {
    // The callback answers, for a point with x and y from -1 to 1, whether it is inside the shape.
    // x is stretched to 0..53, so the whole part picks the tower and the fraction is the place
    // within that tower.
    return SpriteFactory::Get().FromCoverage("ad skyline", 1536, 192, [](Vector2 p) {
        constexpr int kTowers = 53;
        const float u = (p.x + 1) * 0.5f * kTowers;
        const int i = static_cast<int>(u);
        // Unsigned multiplication wraps, which scatters neighbouring tower numbers, so the heights
        // look random yet are the same on every run. Tower 1 gives (h >> 8) % 1000 = 889 and a
        // height of about 0.83; tower 0 gives the lowest possible, 0.25.
        const std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
        const float height = 0.25f + static_cast<float>((h >> 8) % 1000) / 1000.f * 0.65f;
        const float y = (p.y + 1) * 0.5f;
        const float within = u - static_cast<float>(i);
        // Other bits of the same hash choose the masts, so they do not follow tower height. A mast
        // takes the middle 12% of its tower's width and rises 0.12 above the roof.
        const bool mast = (h >> 20) % 5 == 0 && std::abs(within - 0.5f) < 0.06f;
        return y < height || (mast && y < height + 0.12f);
    });
}

std::shared_ptr<Sprite> Cross() {
    return SpriteFactory::Get().FromCoverage("ad close cross", 64, 64, [](Vector2 p) {
        // a and b measure how far the point is from the two diagonals. (0.5, 0.4) has a = 0.1 and
        // is on a stroke; (0.5, 0) has 0.5 for both and is outside. The 0.62 box cuts the ends of
        // the strokes off square.
        const float a = std::abs(p.x - p.y), b = std::abs(p.x + p.y);
        return std::abs(p.x) < 0.62f && std::abs(p.y) < 0.62f && (a < 0.22f || b < 0.22f);
    });
}

// The game's icon: an orange rounded square with a bold "S".
void AppIcon(GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, float size) {
    Image* icon = DC::CreatePanel(parent, "App Icon", kIcon, size * 0.22f);
    icon->SetRaycastTarget(false);
    DC::Place(icon->gameObject(), anchor, pivot, pos, {size, size});
    // Created before the letter, so the "S" is drawn over it.
    Picture(icon->gameObject(), "Road Mark", SpriteFactory::Get().Triangle(64),
            Color(1, 1, 1, 0.25f), {0.5f, 0}, {0.5f, 0}, {0, 0}, {size * 0.9f, size * 0.55f});
    Text* s = Label(icon->gameObject(), "Letter", "S", static_cast<int>(size * 0.62f), Color::white,
                    TextAnchor::MiddleCenter, kCentre, kCentre, {0, 0}, {size, size}, true);
    Shade(s, 2);
}

// Returns the label rather than the panel, because SetBadge starts from the label and reaches the
// panel as its parent. The label's box is four heights wide, more than the panel, so the longer
// "Test Ad" has room without being resized.
Text* Badge(GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, float height) {
    Image* badge = DC::CreatePanel(parent, "Ad Badge", kBadge, height * 0.25f);
    badge->SetRaycastTarget(false);
    DC::Place(badge->gameObject(), anchor, pivot, pos, {height * 1.6f, height});
    Text* t = Label(badge->gameObject(), "Label", "Ad", static_cast<int>(height * 0.62f), kInk,
                    TextAnchor::MiddleCenter, kCentre, kCentre, {0, 0}, {height * 4, height}, true);
    return t;
}

void SetBadge(Text* t, bool testing) {
    if (!t) return;
    t->SetText(testing ? "Test Ad" : "Ad");
    // Badge gave the label the same height as its panel, so the panel's size can be worked out
    // again from it. The full-screen badge, 34 high, becomes 122.4 wide for "Test Ad" and 54.4 for
    // "Ad".
    const float h = t->rectTransform()->rect().height;
    t->transform()->parent()->gameObject()->GetComponent<RectTransform>()->SetSizeDelta(
        {h * (testing ? 3.6f : 1.6f), h});
}

// Five stars, the last half lit.
void Rating(GameObject* parent, Vector2 anchor, Vector2 pos, float size) {
    for (int i = 0; i < 5; ++i) {
        // The fifth star is a whole star at 45% opacity, not one cut in half.
        const Color c = i < 4 ? kBadge : Color(kBadge.r, kBadge.g, kBadge.b, 0.45f);
        // Stars are 1.1 sizes apart. At size 22 from x = 134 the last one ends at about 253, just
        // short of the details text at 268 in the store bar.
        Picture(parent, "Star", SpriteFactory::Get().Star(64), c, anchor, {0, 0.5f},
                pos + Vector2(i * size * 1.1f, 0), {size, size});
    }
}

// The game's hero car seen from behind on the road: tyres, a low body with a neon tail-light
// bar, the cabin with a glinting rear window, the plate and two exhaust pipes.
// `y` is the height of the tyres' bottom above the screen's lower edge.
void HeroCar(GameObject* art, float y) {
    // Pieces are drawn in the order they are created, so each later one covers those before it.
    // The tyres come first: the body starts 18 above their bottom and hides the rest of them.
    const Vector2 foot{0.5f, 0};
    const Vector2 bottom{0.5f, 0};
    auto panel = [&](const char* name, Color c, float radius, Vector2 pos, Vector2 size) {
        Image* img = DC::CreatePanel(art, name, c, radius);
        img->SetRaycastTarget(false);
        DC::Place(img->gameObject(), foot, bottom, pos, size);
        return img;
    };
    // The glow sprite fades across its width only: turned a quarter it fades above and below.
    Image* shadow = Picture(art, "Car Shadow", SpriteFactory::Get().SoftGlow(128), Color(0, 0, 0, 0.8f), foot,
                            kCentre, {0, y + 6}, {44, 330});
    // After the turn the 44 by 330 sprite lies 330 wide and 44 high, the same width as the car's
    // body.
    shadow->transform()->SetLocalEulerAngles({0, 0, 90});
    for (float x : {-118.f, 118.f}) panel("Tyre", kCarTyre, 8, {x, y}, {58, 46});
    panel("Body", kCarBody, 26, {0, y + 18}, {330, 84});
    // Wider than the cabin, which is drawn over it next, so only the two ends of this line stay
    // visible.
    Block(art, "Body Line", Color(1.f, 0.55f, 0.85f, 0.45f), foot, bottom, {0, y + 96}, {290, 2});
    panel("Cabin", kCarCabin, 30, {0, y + 88}, {236, 68});
    panel("Rear Window", kCarGlass, 20, {0, y + 96}, {200, 46});
    Image* glint = Block(art, "Glint", Color(1, 1, 1, 0.22f), foot, bottom, {-38, y + 100}, {14, 52});
    glint->transform()->SetLocalEulerAngles({0, 0, -28});
    panel("Tail Lights", kNeonPink, 5, {0, y + 70}, {300, 12});
    for (float x : {-132.f, 132.f}) panel("Lamp", Color(1.f, 0.85f, 0.9f, 1.f), 4, {x, y + 71}, {34, 9});
    Image* plate = panel("Plate", Color(0.95f, 0.95f, 0.92f, 1.f), 4, {0, y + 34}, {78, 22});
    Label(plate->gameObject(), "Number", "DR1FT", 15, kInk, TextAnchor::MiddleCenter, kCentre, kCentre, {0, 0},
          {78, 22}, true);
    for (float x : {-70.f, 70.f}) {
        Picture(art, "Exhaust", SpriteFactory::Get().Circle(64), Color(0.35f, 0.3f, 0.38f, 1.f), foot, kCentre,
                {x, y + 26}, {22, 14});
    }
}

}  // namespace

// ---- the full-screen advert --------------------------------------------------------------

GameObject* AdPlaceholderView::Canvas() {
    // An empty reference means the canvas was not built yet or has been destroyed; both cases
    // build a new one.
    if (canvas_) return canvas_.get();
    GameObject* go = DC::CreateCanvas("Advert Overlay", {1280.f, 720.f});
    // The leading :: is needed because this method's own name hides the Canvas component type
    // inside the class.
    go->GetComponent<::Canvas>()->sortingOrder = kSortingOrder;
    Object::DontDestroyOnLoad(go);
    canvas_ = Ref<GameObject>(go);
    // The old advert and banners were children of the lost canvas. Clearing their references makes
    // Full and BannerAt build them again on the new one.
    full_ = {};
    top_ = {};
    bottom_ = {};
    return go;
}

AdPlaceholderView::FullScreen& AdPlaceholderView::Full() {
    // Must come before the root test: if the canvas had to be rebuilt, this call has just cleared
    // full_.
    GameObject* canvas = Canvas();
    if (!full_.root) BuildFullScreen(canvas);
    return full_;
}

// Creation order is drawing order: the creative at the back, then the store bar, badge, reward
// line, close button and finally the question. Moving a block changes what covers what, and which
// widget gets a tap.
void AdPlaceholderView::BuildFullScreen(GameObject* canvas) {
    GameObject* root = DC::CreateUIObject("Full-screen Advert", canvas);
    DC::Fill(root);
    full_.root = Ref<GameObject>(root);

    // The creative: the whole screen, and a tap anywhere on it is a click.
    Image* sky = DC::CreateImage(root, "Creative", kNight);
    DC::Fill(sky->gameObject());
    auto* creative = sky->gameObject()->AddComponent<Button>();
    // Without this a press would tint the whole picture as if it were an ordinary button.
    creative->transition = Selectable::Transition::None;
    // The listeners capture a bare `this`, so the view has to stay alive and in place for as long
    // as its buttons can be tapped.
    creative->onClick.AddListener([this] {
        if (actions_.click) actions_.click();
    });
    GameObject* art = sky->gameObject();
    const Vector2 horizon{0.5f, kHorizon};
    // Sized before the quarter turn: 700 by 2000 ends up 2000 wide and 700 high, fading upward and
    // downward from the horizon.
    Image* dusk = Picture(art, "Dusk", SpriteFactory::Get().SoftGlow(256), kDusk, horizon,
                          kCentre, {0, 0}, {700, 2000});
    dusk->transform()->SetLocalEulerAngles({0, 0, 90});
    Image* glow = Picture(art, "Horizon Glow", SpriteFactory::Get().SoftGlow(256), kGlow, horizon,
                          kCentre, {0, 40}, {420, 2000});
    glow->transform()->SetLocalEulerAngles({0, 0, 90});
    // The centre is 90 above the horizon and the radius is 150, so the lowest 60 units fall below
    // it, where the ground drawn later hides them.
    Picture(art, "Sun", SpriteFactory::Get().Circle(256), kSun, horizon, kCentre, {0, 90}, {300, 300});
    // Bands cut across the lower half of the sun, wider toward the horizon.
    for (int i = 0; i < 5; ++i) {
        // From the bottom up the bands sit at 16, 38, 60, 82 and 104 and are 9, 7.6, 6.2, 4.8 and
        // 3.4 thick. They use the dusk colour, so they read as gaps in the sun.
        Block(art, "Sun Band", kDusk, horizon, kCentre, {0, 16.f + i * 22.f},
              {320, 9.f - i * 1.4f});
    }
    // Placed 2 below the horizon so no gap shows where the towers meet the ground.
    Picture(art, "City", Skyline(), kCity, horizon, {0.5f, 0}, {0, -2}, {2000, 170});
    Block(art, "Ground", kGround, {0.5f, 0}, {0.5f, 0}, {0, 0}, {2000, 720 * kHorizon});
    // Grid lines that crowd together toward the horizon.
    for (int i = 0; i < 9; ++i) {
        const float t = static_cast<float>(i) / 9.f;
        const float y = 720 * kHorizon * (1 - (1 - t) * (1 - t));
        Block(art, "Grid", kGrid, {0.5f, 0}, kCentre, {0, y}, {2000, 2.5f - t * 1.5f});
    }
    const float roadHeight = 720 * kHorizon;
    // A slightly larger neon triangle lies under the dark road. What sticks out, 40 units on each
    // side at the bottom, forms the glowing edge.
    Picture(art, "Road Edge", SpriteFactory::Get().Triangle(256), kNeon, {0.5f, 0}, {0.5f, 0},
            {0, 0}, {1500, roadHeight});
    Picture(art, "Road", SpriteFactory::Get().Triangle(256), kRoad, {0.5f, 0}, {0.5f, 0},
            {0, 0}, {1420, roadHeight - 4});
    // Lane marks from the store bar up to the horizon, crowding and thinning with distance.
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 6.f;
        // Same easing as the grid, but over the 174.4 units between the store bar and the horizon.
        // Mark 0 is at 128, 12 wide and 34 high; mark 3 is at 258.8, 7 wide and 19 high.
        const float y = kStoreBar + (roadHeight - kStoreBar) * (1 - (1 - t) * (1 - t));
        const float w = 10 * (1 - t) + 2;
        Block(art, "Lane Mark", Color(1, 0.92f, 0.6f, 0.9f), {0.5f, 0}, {0.5f, 0}, {0, y},
              {w, 30 * (1 - t) + 4});
    }
    // Drawn after the lane marks so the car covers them, with its tyres 22 above the store bar.
    HeroCar(art, kStoreBar + 22);

    Text* title = Label(art, "Title", "SKYLINE DRIFT", 84, Color::white, TextAnchor::MiddleCenter,
                        {0.5f, 1}, {0.5f, 1}, {0, -70}, {1100, 110}, true);
    title->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(1.f, 0.2f, 0.6f, 0.9f);
        o.effectDistance = {3, -3};
    });
    Text* tagline = Label(art, "Tagline", kTagline, 30, Color(1, 1, 1, 0.9f),
                          TextAnchor::MiddleCenter, {0.5f, 1}, {0.5f, 1}, {0, -178}, {900, 44});
    Shade(tagline, 2);

    // The store bar along the bottom.
    Image* bar = DC::CreatePanel(root, "Store Bar", kGlass, 0);
    // Taps on the bar's background pass through to the creative behind it and so count as clicks.
    bar->SetRaycastTarget(false);
    // Across the whole width, whatever the screen's shape.
    RectTransform* barRect = DC::Place(bar->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, kStoreBar});
    // Has to follow Place, which sets a single anchor point. Once the anchors span the parent, the
    // width of 0 means exactly the parent's width.
    barRect->SetAnchors({0, 0}, {1, 0});
    GameObject* store = DC::CreateUIObject("Store", bar->gameObject());
    // A fixed 1200 wide and centred, so the icon, texts and button keep their spacing when the bar
    // is wider.
    DC::Place(store, {0.5f, 0.5f}, kCentre, {0, 0}, {1200, kStoreBar});
    AppIcon(store, {0, 0.5f}, {0, 0.5f}, {20, 0}, 92);
    Label(store, "Name", kGameName, 32, Color::white, TextAnchor::LowerLeft, {0, 0.5f}, {0, 0},
          {132, 2}, {520, 44}, true);
    Rating(store, {0, 0.5f}, {134, -20}, 22);
    Label(store, "Details", "4.6   \xC2\xB7   Racing   \xC2\xB7   Free", 20, Color(1, 1, 1, 0.7f),
          TextAnchor::MiddleLeft, {0, 0.5f}, {0, 0.5f}, {268, -20}, {420, 30});
    Button* install = DC::CreateButton(store, "Install", "INSTALL", kInstall, 12);
    DC::Place(install->gameObject(), {1, 0.5f}, {1, 0.5f}, {-20, 0}, {230, 72});
    if (auto* label = install->GetComponentInChildren<Text>()) label->SetFontSize(30);
    install->onClick.AddListener([this] {
        if (actions_.click) actions_.click();
    });
    full_.install = Ref<Button>(install);

    // A rewarded video's progress along the top of the bar.
    GameObject* progress = DC::CreateUIObject("Video Progress", bar->gameObject());
    // Anchored to the bar's top edge with the pivot at its own bottom, so the 6 unit strip sits
    // just above the bar.
    DC::Place(progress, {0.5f, 1}, {0.5f, 0}, {0, 0}, {0, 6})->SetAnchors({0, 1}, {1, 1});
    // The empty position and size do not matter, because Fill then stretches the block over its
    // parent.
    DC::Fill(Block(progress, "Track", Color(1, 1, 1, 0.18f), kCentre, kCentre, {}, {})->gameObject());
    Image* fill = Block(progress, "Fill", kBadge, kCentre, kCentre, {}, {});
    DC::Fill(fill->gameObject());
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    full_.progress = Ref<GameObject>(progress);
    full_.progressFill = Ref<Image>(fill);

    full_.badge = Ref<Text>(Badge(root, {0, 1}, {0, 1}, {24, -24}, 34));

    // The reward line at the top, for rewarded videos.
    Image* pill = DC::CreatePanel(root, "Reward", kGlass, 24);
    pill->SetRaycastTarget(false);
    DC::Place(pill->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -20}, {330, 48});
    Picture(pill->gameObject(), "Gift", SpriteFactory::Get().Star(64), kBadge, {0, 0.5f},
            {0, 0.5f}, {16, 0}, {28, 28});
    // Shifted 14 to the right to make room for the star at the left end.
    full_.rewardLine = Ref<Text>(Label(pill->gameObject(), "Line", "", 24, Color::white,
                                       TextAnchor::MiddleCenter, kCentre, kCentre, {14, 0},
                                       {280, 40}, true));
    full_.rewardPill = Ref<GameObject>(pill->gameObject());

    // The countdown ring in the corner; once it has run out it is the close button.
    Image* face = DC::CreateImage(root, "Close", Color(0, 0, 0, 0.6f));
    face->SetSprite(SpriteFactory::Get().Circle(128));
    DC::Place(face->gameObject(), {1, 1}, {1, 1}, {-22, -22}, {68, 68});
    auto* close = face->gameObject()->AddComponent<Button>();
    close->colors.disabledColor = Color::white;  // a running countdown is not greyed out
    close->onClick.AddListener([this] { OnCloseTapped(); });
    full_.close = Ref<Button>(close);
    Picture(face->gameObject(), "Rim", SpriteFactory::Get().Ring(128, 6), Color(1, 1, 1, 0.25f),
            kCentre, kCentre, {0, 0}, {68, 68});
    Image* ring = Picture(face->gameObject(), "Countdown", SpriteFactory::Get().Ring(128, 6),
                          Color::white, kCentre, kCentre, {0, 0}, {68, 68});
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    // With a counter-clockwise fill from the top, a shrinking amount opens the gap clockwise, the
    // way a clock hand moves.
    ring->SetFillClockwise(false);
    full_.ring = Ref<Image>(ring);
    full_.seconds = Ref<Text>(Label(face->gameObject(), "Seconds", "", 28, Color::white,
                                    TextAnchor::MiddleCenter, kCentre, kCentre, {0, 0}, {68, 68},
                                    true));
    full_.cross = Ref<GameObject>(Picture(face->gameObject(), "Cross", Cross(), Color::white,
                                          kCentre, kCentre, {0, 0}, {30, 30})
                                      ->gameObject());
    // Built last so that it covers everything else, the close button included.
    BuildQuestion(root);
    root->SetActive(false);
}

void AdPlaceholderView::BuildQuestion(GameObject* root) {
    // Dims the advert and takes every tap while it asks.
    Image* dim = DC::CreateImage(root, "Close Question", Color(0, 0, 0, 0.6f));
    DC::Fill(dim->gameObject());
    Image* card = DC::CreatePanel(dim->gameObject(), "Card", Color(0.09f, 0.09f, 0.14f, 0.97f), 18);
    // Taps on the card's empty parts fall to the dim layer behind it, which does nothing with
    // them.
    card->SetRaycastTarget(false);
    DC::Place(card->gameObject(), kCentre, kCentre, {0, 0}, {560, 250});
    Label(card->gameObject(), "Title", "Close the video?", 32, Color::white, TextAnchor::MiddleCenter,
          {0.5f, 1}, {0.5f, 1}, {0, -30}, {500, 44}, true);
    Label(card->gameObject(), "Body", "You will lose your reward.", 22, Color(1, 1, 1, 0.75f),
          TextAnchor::MiddleCenter, {0.5f, 1}, {0.5f, 1}, {0, -82}, {500, 32});
    Button* quit = DC::CreateButton(card->gameObject(), "Close Video", "CLOSE VIDEO",
                                    Color(0.22f, 0.24f, 0.30f, 1.f), 12);
    // The pivots face each other across the centre: this button spans -240 to -10 and Resume 10 to
    // 240.
    DC::Place(quit->gameObject(), {0.5f, 0}, {1, 0}, {-10, 28}, {230, 64});
    quit->onClick.AddListener([this] {
        // Takes the question down first, so the provider gets pause(false) before it hears of the
        // close.
        Ask(false);
        if (actions_.close) actions_.close();
    });
    Button* resume = DC::CreateButton(card->gameObject(), "Resume", "RESUME", kInstall, 12);
    DC::Place(resume->gameObject(), {0.5f, 0}, {0, 0}, {10, 28}, {230, 64});
    resume->onClick.AddListener([this] { Ask(false); });
    full_.ask = Ref<GameObject>(dim->gameObject());
    full_.confirmClose = Ref<Button>(quit);
    full_.resume = Ref<Button>(resume);
    dim->gameObject()->SetActive(false);
}

// An interstitial gets here only once its time is up, since the button is not interactable before
// that. A rewarded video with 12 seconds left brings up the question; with 0 left it closes at
// once.
void AdPlaceholderView::OnCloseTapped() {
    if (kind_ == AdKind::RewardedVideo && remaining_ > 0) {
        Ask(true);
        return;
    }
    if (actions_.close) actions_.close();
}

void AdPlaceholderView::Ask(bool asking) {
    // Does nothing if the question is already in the wanted state, so a repeated call does not
    // report the same pause twice.
    if (!full_.ask || full_.ask->activeSelf() == asking) return;
    full_.ask->SetActive(asking);
    if (actions_.pause) actions_.pause(asking);
}

void AdPlaceholderView::ShowFullScreen(const AdInfo& ad, float seconds, bool testing) {
    FullScreen& f = Full();
    // These three must be set before ShowCountdown, which reads them directly and through
    // canClose.
    kind_ = ad.kind;
    duration_ = seconds;
    remaining_ = seconds;
    SetBadge(f.badge.get(), testing);
    const bool rewarded = ad.kind == AdKind::RewardedVideo;
    f.rewardPill->SetActive(rewarded);
    f.progress->SetActive(rewarded);
    // Banners share this canvas, and one built later would otherwise be drawn over the advert.
    f.root->transform()->SetAsLastSibling();
    // Set directly rather than through Ask, so a question left from an earlier advert goes away
    // without a pause call.
    f.ask->SetActive(false);
    // Must come before ShowCountdown: canClose is false while the root is inactive, and a rewarded
    // video's close button would start out disabled.
    f.root->SetActive(true);
    ShowCountdown();
}

void AdPlaceholderView::SetRemaining(float seconds) {
    // The value is stored even when nothing has been built yet; only the redraw needs the widgets.
    remaining_ = seconds;
    if (full_.root) ShowCountdown();
}

// Only hides: the widgets stay for the next advert. The question is switched off as well, without
// a pause call.
void AdPlaceholderView::HideFullScreen() {
    if (!full_.root) return;
    if (full_.ask) full_.ask->SetActive(false);
    full_.root->SetActive(false);
}

// Redraws everything that depends on the time left; the full-screen widgets must already exist.
// With a duration of 30 and 12.4 remaining, the ring is about 0.41 full, the progress bar 0.59,
// and the number is 13.
void AdPlaceholderView::ShowCountdown() {
    FullScreen& f = full_;
    const bool over = remaining_ <= 0;
    // A zero duration would divide by zero, so it counts as finished: empty ring, full bar. The
    // clamp keeps the ring within range if the remaining time goes below zero or above the
    // duration.
    const float left = duration_ > 0 ? std::clamp(remaining_ / duration_, 0.f, 1.f) : 0.f;
    f.ring->SetFillAmount(left);
    f.ring->gameObject()->SetActive(!over);
    f.seconds->gameObject()->SetActive(!over);
    // Rounded up, so the last fraction of a second still shows 1 and 0 is not seen while the
    // countdown runs.
    f.seconds->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
    f.cross->SetActive(over);
    // The button's state follows the same rule that canClose reports, so the two agree after each
    // redraw.
    f.close->interactable = canClose();
    f.progressFill->SetFillAmount(1 - left);
    f.rewardLine->SetText(over ? "Reward earned"
                              : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s");
}

// ---- the banner --------------------------------------------------------------------------

AdPlaceholderView::Banner& AdPlaceholderView::BannerAt(BannerPosition p) {
    // Called before looking at the banner, because rebuilding a lost canvas clears both banner
    // records.
    GameObject* canvas = Canvas();
    Banner& b = p == BannerPosition::Top ? top_ : bottom_;
    if (!b.root) BuildBanner(canvas, p);
    return b;
}

// Builds one strip, 640 by 96, and leaves it hidden for ShowBanner to switch on. The edge point
// serves as both anchor and pivot, so the strip hangs 6 units inside its edge of the screen.
void AdPlaceholderView::BuildBanner(GameObject* canvas, BannerPosition p) {
    const bool top = p == BannerPosition::Top;
    Image* strip = DC::CreatePanel(canvas, top ? "Top Banner" : "Bottom Banner", Color::white, 10);
    const Vector2 edge{0.5f, top ? 1.f : 0.f};
    DC::Place(strip->gameObject(), edge, edge, {0, top ? -6.f : 6.f}, {640, 96});
    strip->gameObject()->AddComponent<Shadow>([](Shadow& s) {
        s.effectColor = Color(0, 0, 0, 0.35f);
        s.effectDistance = {0, -3};
    });
    auto* tap = strip->gameObject()->AddComponent<Button>();
    tap->transition = Selectable::Transition::None;
    // p is captured by value, so each strip goes on reporting its own edge.
    tap->onClick.AddListener([this, p] {
        if (actions_.bannerClick) actions_.bannerClick(p);
    });
    GameObject* go = strip->gameObject();
    AppIcon(go, {0, 0.5f}, {0, 0.5f}, {14, 0}, 70);
    Label(go, "Name", kGameName, 26, kInk, TextAnchor::LowerLeft, {0, 0.5f}, {0, 0}, {98, 0},
          {340, 36}, true);
    Label(go, "Tagline", std::string(kTagline) + "  \xC2\xB7  Free", 18, kGrey,
          TextAnchor::UpperLeft, {0, 0.5f}, {0, 1}, {98, -2}, {360, 28});
    Button* install = DC::CreateButton(go, "Install", "INSTALL", kInstall, 10);
    DC::Place(install->gameObject(), {1, 0.5f}, {1, 0.5f}, {-16, 0}, {150, 54});
    // The install button takes its own taps and the strip's listener does not run for them, so it
    // makes the same report itself.
    install->onClick.AddListener([this, p] {
        if (actions_.bannerClick) actions_.bannerClick(p);
    });
    Banner& b = top ? top_ : bottom_;
    b.root = Ref<GameObject>(go);
    b.badge = Ref<Text>(Badge(go, {0, 1}, {0, 1}, {0, 0}, 20));
    go->SetActive(false);
}

// Builds the strip the first time. The badge is set on each show, since a kept banner may come
// back with a different testing flag.
void AdPlaceholderView::ShowBanner(BannerPosition p, bool testing) {
    Banner& b = BannerAt(p);
    SetBadge(b.badge.get(), testing);
    b.root->SetActive(true);
    // The full-screen advert stays on top of any banner.
    if (full_.root) full_.root->transform()->SetAsLastSibling();
}

void AdPlaceholderView::HideBanner(BannerPosition p) {
    // Picks the record directly instead of calling BannerAt, so hiding a banner that was never
    // shown builds nothing.
    Banner& b = p == BannerPosition::Top ? top_ : bottom_;
    if (b.root) b.root->SetActive(false);
}

// ---- state -------------------------------------------------------------------------------

bool AdPlaceholderView::isFullScreenShown() const {
    return full_.root && full_.root->activeSelf();
}

bool AdPlaceholderView::isBannerShown(BannerPosition p) const {
    const Banner& b = p == BannerPosition::Top ? top_ : bottom_;
    return b.root && b.root->activeSelf();
}

bool AdPlaceholderView::canClose() const {
    // With 10 seconds left this is true for a rewarded video, where the tap leads to the question,
    // and false for an interstitial. At 0 it is true for both, and while the advert is hidden it
    // is false.
    return isFullScreenShown() && (kind_ == AdKind::RewardedVideo || remaining_ <= 0);
}

std::string AdPlaceholderView::countdownText() const {
    // ShowCountdown switches the label off when the time is up, so the result is then empty rather
    // than "0". The test is on the label's own flag, not on whether the advert is shown.
    if (!full_.seconds || !full_.seconds->gameObject()->activeSelf()) return "";
    return full_.seconds->text();
}

std::string AdPlaceholderView::rewardText() const {
    // ShowFullScreen turns the pill on for rewarded videos only, so its flag tells the two kinds
    // apart.
    if (!full_.rewardPill || !full_.rewardPill->activeSelf()) return "";
    return full_.rewardLine->text();
}

RectTransform* AdPlaceholderView::closeButton() const {
    // The button is kept after the advert is hidden, so a non-null result does not mean a tap will
    // work; canClose tells that.
    return full_.close ? full_.close->GetComponent<RectTransform>() : nullptr;
}

RectTransform* AdPlaceholderView::installButton() const {
    return full_.install ? full_.install->GetComponent<RectTransform>() : nullptr;
}

bool AdPlaceholderView::isAskingToClose() const {
    return isFullScreenShown() && full_.ask && full_.ask->activeSelf();
}

RectTransform* AdPlaceholderView::confirmCloseButton() const {
    return full_.confirmClose ? full_.confirmClose->GetComponent<RectTransform>() : nullptr;
}

RectTransform* AdPlaceholderView::resumeButton() const {
    return full_.resume ? full_.resume->GetComponent<RectTransform>() : nullptr;
}

RectTransform* AdPlaceholderView::banner(BannerPosition p) const {
    // Looks the strip up without building it: null until that edge has first been shown, and still
    // non-null while the strip is hidden.
    const Banner& b = p == BannerPosition::Top ? top_ : bottom_;
    return b.root ? b.root->GetComponent<RectTransform>() : nullptr;
}
