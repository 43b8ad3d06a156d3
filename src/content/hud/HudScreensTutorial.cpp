/*
 * Builds two overlays that start hidden, and hands them to the UIManager, which opens, pages and
 * closes them through the handlers bound here. Tutorial() goes through TutorialPages() and calls
 * the drawing with the same index in kDrawings, so both tables must keep the same order and
 * length. The drawings put their pictures round kArt in the page's own coordinates, and pictures
 * added later lie over earlier ones, which makes the order of the calls the order of the layers.
 */
#include "content/hud/HudScreens.h"

// The first-launch tutorial, one page per control as the HUD draws it (the stick, the look
// area, fire and aim, the drive button, the map button), and the stunt mode's one-time help.

#include "content/hud/HudArt.h"
#include "content/hud/HudScreensKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace HudScreens {

using namespace HudScreensKit;
using DC = DefaultControls;

namespace {

constexpr Color kFireRed{0.92f, 0.26f, 0.24f, 0.95f};
// The page is 760 wide, so its left edge is at -380 and -190 is the middle of its left half. The
// right half is left to the title and the text.
constexpr Vector2 kArt{-190.f, -6.f};  // the drawing's centre on the card, from its centre

// A round control as the HUD has it: a face, a rim, an icon.
Image* RoundControl(GameObject* page, const std::string& name, Color face, std::shared_ptr<Sprite> icon,
                    Vector2 pos, float size) {
    // The rim and the icon are children of the face, so they sit at its centre with no offset of
    // their own and move with it.
    Image* f = Picture(page, name, SpriteFactory::Get().Circle(256), face, kCentre, kCentre, pos, {size, size});
    Picture(f->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.6f), kCentre, kCentre,
            {}, {size, size});
    // A null icon leaves a plain rimmed disc. The icon takes 0.46 of the face, about 60 units on a
    // control of 130.
    if (icon) Picture(f->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre, {}, {size * 0.46f, size * 0.46f});
    return f;
}

// A finger's touch: a glowing dot.
void Touch(GameObject* page, Vector2 at) {
    // The wide, faint glow goes in first so that the small bright dot lies on top of it.
    Picture(page, "Touch Glow", SpriteFactory::Get().Circle(128), Color(1.f, 0.85f, 0.4f, 0.35f), kCentre, kCentre,
            at, {50.f, 50.f});
    Picture(page, "Touch", SpriteFactory::Get().Circle(64), Color(1.f, 1.f, 1.f, 0.9f), kCentre, kCentre, at,
            {22.f, 22.f});
}

// The triangle points up at 0 degrees and turns counter-clockwise: 90 points left, 180 down, -90
// right. `size` is its width before turning, and its height is 0.8 of that.
void Arrow(GameObject* page, Vector2 at, float degrees, float size = 18.f) {
    Image* a = Picture(page, "Arrow", SpriteFactory::Get().Triangle(64), kGold, kCentre, kCentre, at, {size, size * 0.8f});
    a->transform()->SetLocalEulerAngles({0.f, 0.f, degrees});
}

void DrawStick(GameObject* p) {
    Picture(p, "Base", SpriteFactory::Get().Circle(256), Color(1.f, 1.f, 1.f, 0.12f), kCentre, kCentre, kArt,
            {170.f, 170.f});
    Picture(p, "Base Rim", SpriteFactory::Get().Ring(256, 6), Color(1.f, 1.f, 1.f, 0.5f), kCentre, kCentre, kArt,
            {170.f, 170.f});
    // The angle and the direction describe the same quarter turn and must be changed together: 0
    // up, 90 left, 180 down, 270 right. At 68 from the centre, with a half height of 7.2, the tips
    // end at about 75, inside the base's radius of 85.
    for (int i = 0; i < 4; ++i) {
        const float d = i * 90.f;
        const Vector2 dir = i == 0 ? Vector2(0, 1) : i == 1 ? Vector2(-1, 0) : i == 2 ? Vector2(0, -1) : Vector2(1, 0);
        Arrow(p, kArt + dir * 68.f, d);
    }
    // The offset is about 37 long, and with the knob's own radius of 40 it reaches about 77, so
    // the knob stays within the base's 85. The touch below uses the same offset and has to follow
    // if the knob is moved.
    Image* knob = Picture(p, "Knob", SpriteFactory::Get().Circle(256), Color(0.78f, 0.8f, 0.85f, 1.f), kCentre,
                          kCentre, kArt + Vector2(22.f, 30.f), {80.f, 80.f});
    Shade(knob, 3.f, 0.5f);
    Touch(p, kArt + Vector2(22.f, 30.f));
}

void DrawLook(GameObject* p) {
    // The screen's right half, a finger dragging across it.
    Image* area = DC::CreatePanel(p, "Screen", Color(1.f, 1.f, 1.f, 0.06f), 14.f);
    // The panel is part of a picture, so it must not catch touches.
    area->SetRaycastTarget(false);
    DC::Place(area->gameObject(), kCentre, kCentre, kArt, {230.f, 150.f});
    Image* half = DC::CreatePanel(area->gameObject(), "Right Half", Color(1.f, 0.8f, 0.25f, 0.18f), 14.f);
    half->SetRaycastTarget(false);
    // Anchor and pivot are both on the right, so with no offset the strip lies flush with the
    // screen's right edge. Its 115 is half of the screen's 230.
    DC::Place(half->gameObject(), kRight, kRight, {}, {115.f, 150.f});
    // The strip begins at the drawing's centre line and ends 115 to the right of it. The trail
    // runs from 10 to 90, with an arrow near either end and the finger at 54, so the whole drag
    // stays inside the highlighted half.
    Picture(p, "Trail", SpriteFactory::Get().RoundedRect(6), Color(1.f, 0.85f, 0.4f, 0.5f), kCentre, kCentre,
            kArt + Vector2(50.f, 0.f), {80.f, 8.f});
    Arrow(p, kArt + Vector2(12.f, 0.f), 90.f);
    Arrow(p, kArt + Vector2(96.f, 0.f), -90.f);
    Touch(p, kArt + Vector2(54.f, 0.f));
    Picture(p, "Hand", HandIcon(), Color::white, kCentre, kCentre, kArt + Vector2(64.f, -48.f), {56.f, 56.f});
}

void DrawFire(GameObject* p) {
    // The two discs have radii of 65 and 39 and their centres are about 130 apart, which leaves
    // some 26 units between them. The touch below repeats this control's offset, as holding it is
    // what the page teaches.
    RoundControl(p, "Fire", kFireRed, SpriteFactory::Get().Crosshair(128, 10, 18), kArt + Vector2(30.f, -20.f), 130.f);
    RoundControl(p, "Aim", Color(0.1f, 0.13f, 0.19f, 0.95f), HudArt::Scope(), kArt + Vector2(-78.f, 52.f), 78.f);
    Touch(p, kArt + Vector2(30.f, -20.f));
}

void DrawDrive(GameObject* p) {
    Image* car = Picture(p, "Car", CarIcon(), Color(0.36f, 0.66f, 1.f, 1.f), kCentre, kCentre,
                         kArt + Vector2(0.f, 44.f), {150.f, 110.f});
    Shade(car, 3.f, 0.5f);
    // The context button as the HUD shows it: the F key's cap and ENTER.
    Image* b = DC::CreatePanel(p, "Enter", kDeepGlass, 26.f);
    b->SetRaycastTarget(false);
    DC::Place(b->gameObject(), kCentre, kCentre, kArt + Vector2(0.f, -56.f), {184.f, 52.f});
    // Sliced drawing stretches the middle and keeps the corners' shape; a plain stretch to 184 by
    // 52 would pull them wide. The radius of 26 is half of the height, which makes the ends half
    // circles.
    Picture(b->gameObject(), "Rim", SpriteFactory::Get().RoundedRect(26, 3), Color(1.f, 1.f, 1.f, 0.35f), kCentre,
            kCentre, {}, {184.f, 52.f})->SetType(Image::Type::Sliced);
    Image* key = DC::CreatePanel(b->gameObject(), "Key", Color(1.f, 1.f, 1.f, 0.92f), 8.f);
    key->SetRaycastTarget(false);
    // Anchored to the pill's left edge but placed by its own centre, the cap covers 15 to 45, and
    // the word starts at 56.
    DC::Place(key->gameObject(), kLeft, kCentre, {30.f, 0.f}, {30.f, 30.f});
    Label(key->gameObject(), "Letter", "F", 17, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {30.f, 30.f}, true,
          Color(0.08f, 0.1f, 0.14f, 1.f));
    Label(b->gameObject(), "Label", "ENTER", 19, TextAnchor::MiddleLeft, kLeft, kLeft, {56.f, 0.f}, {120.f, 30.f},
          true);
    Touch(p, kArt + Vector2(40.f, -56.f));
}

void DrawMap(GameObject* p) {
    // The streets, the arrow and the waypoint are children of this disc, so their positions count
    // from its centre and not from kArt.
    Image* ring = Picture(p, "Minimap", SpriteFactory::Get().Circle(256), Color(0.10f, 0.23f, 0.33f, 1.f), kCentre,
                          kCentre, kArt + Vector2(34.f, 10.f), {150.f, 150.f});
    // Two streets crossing and the player's arrow.
    Picture(ring->gameObject(), "Street", SpriteFactory::Get().RoundedRect(4), Color(0.85f, 0.72f, 0.3f, 1.f),
            kCentre, kCentre, {}, {140.f, 14.f});
    Picture(ring->gameObject(), "Avenue", SpriteFactory::Get().RoundedRect(4), Color(0.85f, 0.72f, 0.3f, 1.f),
            kCentre, kCentre, {}, {14.f, 140.f});
    Picture(ring->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 12), Color(1.f, 1.f, 1.f, 0.85f), kCentre,
            kCentre, {}, {150.f, 150.f});
    Picture(ring->gameObject(), "Player", SpriteFactory::Get().Triangle(64), Color::white, kCentre, kCentre, {},
            {16.f, 20.f});
    // The pin's centre is about 54 from the middle, and with its radius of 10 it ends near 64,
    // well inside the disc's 75.
    Image* pin = Picture(ring->gameObject(), "Waypoint", SpriteFactory::Get().Circle(64), Color(1.f, 0.3f, 0.3f, 1.f),
                         kCentre, kCentre, {38.f, 38.f}, {20.f, 20.f});
    Shade(pin, 2.f, 0.5f);
    // The button's centre is about 129 from the minimap's, and their radii add up to 103, so the
    // two stay apart.
    Image* button = Picture(p, "Map Button", SpriteFactory::Get().Circle(128), kGlass, kCentre, kCentre,
                            kArt + Vector2(-84.f, 62.f), {56.f, 56.f});
    Picture(button->gameObject(), "Rim", SpriteFactory::Get().Ring(128, 6), Color(1.f, 1.f, 1.f, 0.5f), kCentre,
            kCentre, {}, {56.f, 56.f});
    Picture(button->gameObject(), "Icon", MapIcon(), Color::white, kCentre, kCentre, {}, {28.f, 28.f});
    Touch(p, kArt + Vector2(-84.f, 62.f));
}

using Drawing = void (*)(GameObject*);
// Indexed by page number without a check: a page added to TutorialPages() needs a drawing at the
// same position here, or the loop in Tutorial() reads past the end.
constexpr Drawing kDrawings[] = {DrawStick, DrawLook, DrawFire, DrawDrive, DrawMap};

}  // namespace

// Built at the first call and kept for the program's life, so the returned reference stays valid.
// The texts break their lines by hand to suit the 350-wide text box on the page.
const std::vector<TutorialPage>& TutorialPages() {
    static const std::vector<TutorialPage> pages = {
        {"MOVE", "Push the stick on the left to walk.\nPush it all the way to run."},
        {"LOOK AROUND", "Drag anywhere on the right half\nof the screen to turn and look."},
        {"FIRE AND AIM", "Hold the red button to shoot.\nTap the sight to aim; the arrows\nby your gun switch weapons."},
        {"DRIVE", "Walk up to a car's door and tap\nENTER (or press F). Tap EXIT\nto get out again."},
        {"THE MAP", "Tap the map button by the minimap.\nTap a street to set a waypoint,\nthen follow the arrow there."},
    };
    return pages;
}

// All the pages are built at once and lie on top of each other in the same card; turning a page
// means switching one off and another on. The dots and the buttons therefore never need updating,
// since a page carries its own set.
void Tutorial(GameObject* hud, UIManager& ui) {
    GameObject* screen = FullScreen(hud, "Tutorial", false);
    screen->SetActive(false);
    ui.Tutorial = screen;
    Dimmer(screen, Color(0.f, 0.f, 0.f, 0.6f));
    Image* card = Card(screen, "Page", kModalCard, 28.f, kCentre, kCentre, {}, {760.f, 430.f});
    GameObject* c = card->gameObject();
    Text* heading = Label(c, "Heading", "HOW TO PLAY", 15, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {30.f, -22.f},
                          {200.f, 20.f}, true, kDim);
    (void)heading;

    const auto& pages = TutorialPages();
    const int count = static_cast<int>(pages.size());
    // Emptied first, so that building the HUD again would not leave old pages in front of the new
    // ones. A page's place in this list is its number.
    ui.tutPages.clear();
    for (int i = 0; i < count; ++i) {
        GameObject* page = Group(c, "Page " + std::to_string(i), kCentre, kCentre, {}, {760.f, 430.f});
        page->SetActive(i == 0);
        ui.tutPages.push_back(page);
        Image* stage = DC::CreatePanel(page, "Stage", Color(1.f, 1.f, 1.f, 0.05f), 22.f);
        stage->SetRaycastTarget(false);
        // Centred on kArt and 290 wide, the stage runs from -335 to -45, which leaves 55 units
        // before the text column at 10.
        DC::Place(stage->gameObject(), kCentre, kCentre, kArt, {290.f, 260.f});
        // Called after the stage is made, so that the drawing lies over its panel.
        kDrawings[i](page);

        // With the pivot on the left, x = 10 is where the letters begin, just right of the page's
        // middle. The title spans 69 to 115 in height, and the text below hangs from its top edge
        // at 56.
        Text* title = Label(page, "Title", pages[i].title, 36, TextAnchor::MiddleLeft, kCentre, kLeft,
                            {10.f, 92.f}, {340.f, 46.f}, true, kGold);
        Shade(title, 2.f);
        Text* text = Label(page, "Text", pages[i].text, 21, TextAnchor::UpperLeft, kCentre, kTopLeft, {10.f, 56.f},
                           {350.f, 130.f}, false, kSoftWhite);
        text->SetLineSpacing(1.15f);

        // Where the player is: a dot per page, this one gold and long.
        for (int d = 0; d < count; ++d) {
            const bool here = d == i;
            Image* dot = DC::CreatePanel(page, "Dot", here ? kGold : Color(1.f, 1.f, 1.f, 0.3f), 5.f);
            dot->SetRaycastTarget(false);
            // Centres the row whatever the number of pages: five dots stand at -44, -22, 0, 22 and
            // 44. The long dot reaches 12 to its side and a short one 5, so the spacing of 22
            // still leaves a gap of 5.
            DC::Place(dot->gameObject(), kBottom, kCentre, {(d - (count - 1) * 0.5f) * 22.f, 40.f},
                      {here ? 24.f : 10.f, 10.f});
        }
        // Back on every page but the first, next on every page but the last, which closes.
        if (i > 0) {
            // Leaving this out on page 0, and Next on the last page, means that these buttons
            // cannot ask for a page outside the list.
            Button* back = Pill(page, "Back", "BACK", Color(1.f, 1.f, 1.f, 0.12f), Color::white, {150.f, 56.f});
            DC::Place(back->gameObject(), kBottomLeft, kBottomLeft, {30.f, 24.f}, {150.f, 56.f});
            OnClick(back, ui, [](UIManager& u) { u.NavTutorial(-1); });
        }
        if (i + 1 < count) {
            Button* next = Pill(page, "Next", "NEXT", kGold, kInk, {150.f, 56.f}, PlayIcon());
            DC::Place(next->gameObject(), kBottomRight, kBottomRight, {-30.f, 24.f}, {150.f, 56.f});
            OnClick(next, ui, [](UIManager& u) { u.NavTutorial(1); });
        } else {
            // The last page's button ends the tutorial through the same call as the corner's
            // close, so both ways out leave the UI manager in the same state.
            Button* go = Pill(page, "Play", "LET'S GO", kGold, kInk, {190.f, 56.f}, PlayIcon());
            DC::Place(go->gameObject(), kBottomRight, kBottomRight, {-30.f, 24.f}, {190.f, 56.f});
            OnClick(go, ui, [](UIManager& u) { u.ShowTutorial(false); });
        }
    }
    // The corner's close skips the rest.
    Button* close = RoundIcon(c, "Close", CloseIcon(), "", Color(1.f, 1.f, 1.f, 0.1f), kTopRight, {-34.f, -34.f}, 44.f);
    // The button belongs to the card and not to a page, so it stays up while the pages change. It
    // is made after them and thus lies on top.
    OnClick(close, ui, [](UIManager& u) { u.ShowTutorial(false); });
}

// Has no pages and is closed by its one button. The UI manager keeps the screen in stuntHelp and
// can show it by activating that object.
void StuntHelp(GameObject* hud, UIManager& ui) {
    GameObject* screen = FullScreen(hud, "Stunt Help", false);
    screen->SetActive(false);
    ui.stuntHelp = screen;
    Dimmer(screen, Color(0.f, 0.f, 0.f, 0.55f));
    Image* card = Card(screen, "Card", kModalCard, 28.f, kCentre, kCentre, {}, {620.f, 380.f});
    GameObject* c = card->gameObject();
    // Pinned by its centre to the card's top edge, so half of its 86 units stand out above the
    // card. The lower half ends at -43, just short of the title, which starts at -52.
    Image* badge = Picture(c, "Badge", SpriteFactory::Get().Circle(256), kGold, kTop, kCentre, {0.f, 0.f},
                           {86.f, 86.f});
    Shade(badge, 3.f, 0.5f);
    Picture(badge->gameObject(), "Car", CarIcon(), kInk, kCentre, kCentre, {0.f, 2.f}, {54.f, 40.f});
    Text* title = Label(c, "Title", "STUNT MODE", 36, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -52.f},
                        {560.f, 46.f}, true, kGold);
    Shade(title, 2.f);
    const char* tips[] = {"Launch off ramps and flip, spin or roll in the air",
                          "Land on your wheels to bank the score",
                          "Bigger tricks pay more cash",
                          "Tap the stunt button again to drive normally"};
    // The count must match the tips above. The rows lie at -118, -158, -198 and -238; the last one
    // ends at -252, and the button's top is at -298, so there is room for one more row only if the
    // button or the card's height changes too.
    for (int i = 0; i < 4; ++i) {
        const float y = -118.f - 40.f * static_cast<float>(i);
        // The star and its tip are both placed by their vertical middle, so the same y lines them
        // up although their heights differ.
        Picture(c, "Bullet", SpriteFactory::Get().Star(64), kGold, kTopLeft, kCentre, {58.f, y}, {18.f, 18.f});
        Label(c, "Tip", tips[i], 20, TextAnchor::MiddleLeft, kTopLeft, kLeft, {78.f, y}, {500.f, 28.f}, false,
              kSoftWhite);
    }
    Button* ok = Pill(c, "Close", "GOT IT", kGold, kInk, {220.f, 58.f});
    DC::Place(ok->gameObject(), kBottom, kBottom, {0.f, 24.f}, {220.f, 58.f});
    // The help holds the game still; closing it lets time run again.
    OnClick(ok, ui, [](UIManager& u) { u.HideStuntHelp(); });
}

}  // namespace HudScreens
