// The menu's screens over the main one: the hero choice, the settings, the consent dialog,
// the update window and the connection window.

#include <cstdio>
#include <string>

#include "content/art/LoadingArt.h"
#include "content/menu/MenuCanvasKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace MenuCanvasKit {

using DC = DefaultControls;

namespace {

// HeroCard paints the name in this colour and the glow in the same colour at 0.16 alpha. The
// second hero's play button is also kMike, while the first one's is kGold.
constexpr Color kNewGuy{1.f, 0.72f, 0.25f, 1.f};  // the heroes' rim colours in their pictures
constexpr Color kMike{0.35f, 0.85f, 1.f, 1.f};

// The tint decides what the picture becomes: white leaves its colours alone, while a nearly black
// one turns the same art into a silhouette for the locked hero. The picture keeps its proportions
// inside the 290 x 330 box and takes no touches.
Image* Portrait(GameObject* parent, const std::string& name, int which, Color tint) {
    Image* img = DC::CreateImage(parent, name, tint);
    img->SetSprite(Sprite::FromTexture(LoadingArt::Character(which)));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), kTop, kTop, {0.f, -14.f}, {290.f, 330.f});
    return img;
}

// A hero's card: a glow in the hero's colour behind the picture, the name and a line about
// the hero, and the play button along the bottom.
GameObject* HeroCard(GameObject* screen, const std::string& name, Vector2 pos, Vector2 size, Color colour,
                     const std::string& heroName, const std::string& line) {
    Image* card = Card(screen, name, kMenuCard, 24.f, kCentre, kCentre, pos, size);
    GameObject* c = card->gameObject();
    // The glow goes in before the caller adds the portrait, which is what puts it behind the
    // picture. Its centre, 170 below the card's top, is close to the portrait's own at 14 + 330 /
    // 2 = 179.
    Image* glow = Picture(c, "Glow", SpriteFactory::Get().Circle(256), Color(colour.r, colour.g, colour.b, 0.16f), kTop,
                          kCentre, {0.f, -170.f}, {260.f, 260.f});
    glow->SetRaycastTarget(false);
    // The texts are stacked up from the bottom edge to clear the play button, which ends at 22 +
    // 62 = 84. The line takes 96 to 118 and the name 118 to 158, so a change to one height means
    // moving the others.
    Text* title = Label(c, "Name", heroName, 30, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 118.f},
                        {size.x - 30.f, 40.f}, true, colour);
    Shade(title, 2.f);
    Label(c, "Line", line, 15, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 96.f}, {size.x - 30.f, 22.f}, false,
          kDim);
    // The card comes back without a portrait or button; the caller adds both, because the second
    // hero's pictures sit in groups that can be swapped.
    return c;
}

// Places the button at the height HeroCard's texts leave free. The object's name is the caller's,
// so the two cards' buttons can be told apart though both read PLAY.
Button* CardPlay(GameObject* card, const std::string& name, Color colour, Color ink) {
    Button* b = Pill(card, name, "PLAY", colour, ink, {230.f, 62.f}, PlayIcon());
    DC::Place(b->gameObject(), kBottom, kBottom, {0.f, 22.f}, {230.f, 62.f});
    Shade(b->GetComponent<Image>(), 3.f, 0.4f);
    return b;
}

// A row with a caption, the value on the right of the caption line and a slider under it.
Slider* SliderRow(GameObject* parent, const std::string& name, const std::string& caption, Vector2 pos, float min,
                  float max, bool whole, Text** valueOut) {
    // The row is named after the slider with " Row" added, and the slider itself keeps the plain
    // name. In the 92 high row the caption line ends 38 from the top and the slider starts at 92 -
    // 10 - 40 = 42.
    Image* row = DC::CreatePanel(parent, name + " Row", kRow, 12.f);
    row->SetRaycastTarget(false);
    DC::Place(row->gameObject(), kTop, kTop, pos, {430.f, 92.f});
    Label(row->gameObject(), "Caption", caption, 19, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {18.f, -10.f},
          {260.f, 28.f}, true, Color::white);
    *valueOut = Label(row->gameObject(), "Value", "", 19, TextAnchor::MiddleRight, kTopRight, kTopRight,
                      {-18.f, -10.f}, {140.f, 28.f}, true, kGold);
    Slider* s = DC::CreateSlider(row->gameObject(), name, kGold);
    DC::Place(s->gameObject(), kBottom, kBottom, {0.f, 10.f}, {394.f, 40.f});
    // The range and step are fixed here, before the caller adds a listener or a starting value.
    // The value text is still empty on return, and valueOut must not be null as it is written
    // unchecked.
    s->minValue = min;
    s->maxValue = max;
    s->wholeNumbers = whole;
    return s;
}

}  // namespace

// Lays three cards side by side and leaves the screen hidden. Across the canvas they span -480 to
// -150, -120 to 210 and 240 to 480, so the gaps are 30 and the whole row is centred although the
// third card is narrower.
void BuildHeroScreen(GameObject* canvas, MenuCanvas::Built& b) {
    GameObject* screen = FullScreen(canvas, "Character Screen", false);
    Dimmer(screen, Color(0.01f, 0.02f, 0.05f, 0.82f));
    Text* title = Label(screen, "Title", "CHOOSE YOUR HERO", 44, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -34.f},
                        {800.f, 56.f}, true, kGold);
    Shade(title, 3.f);
    b.heroBack = RoundIcon(screen, "Hero Back", ArrowIcon(), "", kMenuGlass, kTopLeft, {70.f, -62.f}, 64.f);

    GameObject* first = HeroCard(screen, "New Guy", {-315.f, -40.f}, {330.f, 540.f}, kNewGuy, "THE NEW GUY",
                                 "Just off the boat, ready for anything");
    Portrait(first, "Picture", 0, Color::white);
    b.hero0 = CardPlay(first, "Hero 0", kGold, kInk);

    GameObject* second = HeroCard(screen, "Mike", {45.f, -40.f}, {330.f, 540.f}, kMike, "MIKE",
                                  "Out of jail and owed a favour");
    // Locked: his shape in shadow under a padlock and the way to unlock him.
    b.hero1Locked = Group(second, "Locked", kTop, kTop, {}, {330.f, 360.f});
    // Uses the same place and size as the picture in the unlocked group, so swapping the groups
    // lights up the figure without moving it.
    Portrait(b.hero1Locked, "Shadow", 1, Color(0.02f, 0.03f, 0.06f, 0.92f));
    Image* lock = Picture(b.hero1Locked, "Lock", LockIcon(), Color::white, kTop, kCentre, {0.f, -170.f}, {86.f, 86.f});
    Shade(lock, 2.f, 0.6f);
    Image* note = DC::CreatePanel(b.hero1Locked, "Note", Color(0.f, 0.f, 0.f, 0.6f), 14.f);
    note->SetRaycastTarget(false);
    DC::Place(note->gameObject(), kTop, kTop, {0.f, -250.f}, {270.f, 56.f});
    Label(note->gameObject(), "Text", "FINISH THE STORY\nTO UNLOCK", 16, TextAnchor::MiddleCenter, kCentre, kCentre, {},
          {270.f, 56.f}, true, kSoftWhite);
    b.hero1Unlocked = Group(second, "Unlocked", kTop, kTop, {}, {330.f, 360.f});
    Portrait(b.hero1Unlocked, "Picture", 1, Color::white);
    // The card starts locked, and that state lives in three places: this group, the locked group
    // and the button's interactable flag. Unlocking has to change all three together. The play
    // button belongs to the card and not to either group, so it stays visible in both states.
    b.hero1Unlocked->SetActive(false);
    b.hero1 = CardPlay(second, "Hero 1", kMike, kInk);
    b.hero1->interactable = false;

    // The joke card: a mystery hero whose button only ever changes its own label.
    Image* joke = Card(screen, "Mystery", kMenuCard, 24.f, kCentre, kCentre, {360.f, -40.f}, {240.f, 540.f});
    GameObject* j = joke->gameObject();
    Text* mark = Label(j, "Mark", "?", 180, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -60.f}, {200.f, 220.f}, true,
                       Color(1.f, 1.f, 1.f, 0.18f));
    mark->SetRaycastTarget(false);
    Label(j, "Name", "???", 30, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 118.f}, {210.f, 40.f}, true,
          kSoftWhite);
    Label(j, "Line", "Nobody knows", 15, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 96.f}, {210.f, 22.f}, false,
          kDim);
    b.joke = Pill(j, "Binod", "BINOD", Color(0.85f, 0.25f, 0.5f, 1.f), Color::white, {190.f, 62.f});
    DC::Place(b.joke->gameObject(), kBottom, kBottom, {0.f, 22.f}, {190.f, 62.f});
    Shade(b.joke->GetComponent<Image>(), 3.f, 0.4f);
    // Pill returns only the button, so the text it made is looked up among the children for the
    // code that changes the label.
    b.jokeLabel = b.joke->gameObject()->GetComponentInChildren<Text>();

    b.characterScreen = screen;
    screen->SetActive(false);
}

// Fills the settings part of Built and leaves the screen hidden. Modal gives back two objects:
// controls are added to the card, while the screen around it is what gets switched on and off. The
// screen's name comes from MenuCanvas because the animator finds it by that path.
void BuildSettings(GameObject* canvas, MenuCanvas::Built& b) {
    GameObject* screen = nullptr;
    GameObject* card = Modal(canvas, MenuCanvas::kSettings, "SETTINGS", {980.f, 640.f}, true, &screen);
    b.settingsClose = RoundIcon(card, "Close Settings", CloseIcon(), "", kButton, kTopRight, {-40.f, -40.f}, 52.f);

    // Quality: four buttons under one highlight.
    Label(card, "Quality Caption", "GRAPHICS QUALITY", 17, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {50.f, -80.f},
          {400.f, 24.f}, true, kDim);
    // The buttons' places lean right of their row's middle: the row moves left by as much,
    // so they stand centred in the card.
    float mean = 0.f;
    // The sum is -186 - 34 + 116 + 293 = 189, so the mean is 47.25 and the group moves left by
    // that much. The divisor is the number of places and must change with it.
    for (float x : MenuCanvas::kQualityX) mean += x / 4.f;
    GameObject* quality = Group(card, "Quality", kTop, kTop, {-mean, -112.f}, {880.f, 70.f});
    const char* names[4] = {"LOW", "MEDIUM", "HIGH", "ULTRA"};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Object names count from 1 like the qualities, while the array counts from 0: "Quality 1"
        // is stored in b.quality[0].
        Button* q = Pill(quality, "Quality " + std::to_string(i + 1), names[i], kButton, Color::white, {140.f, 54.f});
        DC::Place(q->gameObject(), kCentre, kCentre, {MenuCanvas::kQualityX[k], MenuCanvas::kQualityY}, {140.f, 54.f});
        b.quality[k] = q;
    }
    // The highlight shares the buttons' group, so kQualityX can be used on it directly without
    // allowing for the shift. It lies over the chosen button, and with raycasts off it doesn't
    // take that button's touches. It is larger by 8 at each side and 6 above and below.
    Image* highlight = DC::CreatePanel(quality, "Selected", kGold, 31.f);
    highlight->SetSprite(SpriteFactory::Get().RoundedRect(31, 4));
    highlight->SetRaycastTarget(false);
    DC::Place(highlight->gameObject(), kCentre, kCentre, {MenuCanvas::kQualityX[0], MenuCanvas::kQualityY},
              {156.f, 66.f});
    b.qualityHighlight = highlight->rectTransform();

    // Resolution and touch sensitivity.
    Text* resValue = nullptr;
    b.resolution = SliderRow(card, "Resolution", "RESOLUTION", {-232.f, -222.f}, 0.f, 3.f, true, &resValue);
    // Holds the text through a Ref and checks it on each call, so a change after the text is gone
    // does nothing. The limits lie halfway between whole steps: 2 fails v < 1.5, passes v < 2.5
    // and shows "3/4". Values outside the range still give an index from 0 to 3.
    b.resolution->onValueChanged.AddListener([self = Ref<Text>(resValue)](float v) {
        static const char* kSizes[4] = {"LOWEST", "HALF", "3/4", "FULL"};
        const int i = v < 0.5f ? 0 : v < 1.5f ? 1 : v < 2.5f ? 2 : 3;
        if (Text* t = self.get()) t->SetText(kSizes[i]);
    });
    Text* senValue = nullptr;
    b.sensitivity = SliderRow(card, "Sensitivity", "TOUCH SENSITIVITY", {232.f, -222.f}, MenuCanvas::kSensitivityMin,
                              MenuCanvas::kSensitivityMax, false, &senValue);
    b.sensitivity->onValueChanged.AddListener([self = Ref<Text>(senValue)](float v) {
        // Adding 0.5 before the cast rounds to the nearest whole number, as 499.6 becomes 500.
        // This holds because the slider's range is positive.
        if (Text* t = self.get()) t->SetText(std::to_string(static_cast<int>(v + 0.5f)));
    });
    // The starting values come after the listeners on purpose. The value texts are created empty
    // and only the listeners write them, so values set earlier would leave them blank.
    b.resolution->SetValue(2.f);
    b.sensitivity->SetValue(500.f);

    // The six switches, two columns of three.
    struct Row {
        const char* name;
        const char* caption;
        // A pointer to member names the Built field that receives the switch, so one loop can fill
        // six separate fields.
        Toggle* MenuCanvas::Built::*field;
    };
    const Row rows[6] = {
        {"Shadows", "SHADOWS", &MenuCanvas::Built::shadows},
        {"Sound", "SOUND", &MenuCanvas::Built::sound},
        {"FPS", "SHOW FPS", &MenuCanvas::Built::fps},
        {"Gyro", "GYROSCOPE AIM", &MenuCanvas::Built::gyro},
        {"Slow Motion", "SLOW MOTION ON KILLS", &MenuCanvas::Built::slowMoKills},
        {"Blood", "BLOOD", &MenuCanvas::Built::blood},
    };
    // The table is read left to right, then down, so its order is the layout. Entry 3, the
    // gyroscope, gets x = 232 and y = -338 - 1 * 72 = -410. Rows are 60 high, which leaves 12
    // between them.
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 == 0 ? -232.f : 232.f;
        const float y = -338.f - static_cast<float>(i / 2) * 72.f;
        GameObject* row = SettingRow(card, std::string(rows[i].name) + " Row", rows[i].caption, kTop, {x, y},
                                     {430.f, 60.f});
        b.*(rows[i].field) = Switch(row, rows[i].name);
    }
    Label(card, "Footnote", "Settings are kept on this device.", 15, TextAnchor::MiddleCenter, kBottom, kBottom,
          {0.f, 22.f}, {600.f, 22.f}, false, kDim);
    screen->SetActive(false);
}

// Builds three separate windows, each left hidden. The consent dialog is a Modal with a canvas
// group, under the name the animator looks for; the update and connection windows are plain shades
// with a card, reached through their pointers in Built.
void BuildDialogs(GameObject* canvas, MenuCanvas::Built& b) {
    // Consent.
    GameObject* consentScreen = nullptr;
    GameObject* consent = Modal(canvas, MenuCanvas::kConsent, "YOUR PRIVACY", {700.f, 430.f}, true, &consentScreen);
    Image* shield = Picture(consent, "Shield", ShieldIcon(), Color(0.35f, 0.85f, 0.55f, 1.f), kTop, kCentre,
                            {0.f, -110.f}, {64.f, 64.f});
    Shade(shield, 2.f, 0.5f);
    Text* body = Label(consent, "Text",
                       "Korvath is free thanks to adverts. May our advertising partners use data from this device to "
                       "show you adverts that suit you? You will see adverts either way.",
                       19, TextAnchor::UpperCenter, kTop, kTop, {0.f, -156.f}, {600.f, 110.f}, false, kSoftWhite);
    body->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    // A button with no caption and a clear background serves as the touch area, and the blue text
    // added as its child makes it look like a link.
    b.privacyLink = DC::CreateButton(consent, "Privacy Policy", "", Color::clear, 0.f);
    DC::Place(b.privacyLink->gameObject(), kTop, kTop, {0.f, -252.f}, {260.f, 30.f});
    Label(b.privacyLink->gameObject(), "Label", "READ THE PRIVACY POLICY", 15, TextAnchor::MiddleCenter, kCentre, kCentre,
          {}, {260.f, 30.f}, true, Color(0.45f, 0.75f, 1.f, 1.f));
    b.refuseConsent = Pill(consent, "Refuse Consent", "NO, THANKS", kButton, Color::white, {270.f, 64.f});
    // At 150 either side of the middle and 270 wide, the two buttons run from -285 to -15 and from
    // 15 to 285, leaving 30 between them.
    DC::Place(b.refuseConsent->gameObject(), kBottom, kBottom, {-150.f, 34.f}, {270.f, 64.f});
    b.giveConsent = Pill(consent, "Give Consent", "YES, I AGREE", kGold, kInk, {270.f, 64.f});
    DC::Place(b.giveConsent->gameObject(), kBottom, kBottom, {150.f, 34.f}, {270.f, 64.f});
    Shade(b.giveConsent->GetComponent<Image>(), 3.f, 0.4f);
    consentScreen->SetActive(false);

    // Update window: the screen's own image is its shade; its first child is the card, the
    // card's first child the body, and the body's first child the message.
    Image* shade = DC::CreateImage(canvas, "Update Window", Color(0.01f, 0.02f, 0.05f, 0.7f));
    DC::Fill(shade->gameObject());
    GameObject* update = shade->gameObject();
    Image* card = Card(update, "Card", kMenuCard, 26.f, kCentre, kCentre, {}, {620.f, 380.f});
    GameObject* c = card->gameObject();
    // The body is created before the icon and the title, although it sits below both, to keep it
    // the card's first child. Creating another child ahead of it would break a lookup by position.
    // It fills 165 to 255 from the top, between the title's end at 140 and the button's start at
    // 288.
    GameObject* bodyBox = Group(c, "Body", kTop, kTop, {0.f, -165.f}, {540.f, 90.f});
    // Left empty here, so the text has to be set before the window is shown. Wrapping keeps a long
    // message within the 540 wide body.
    Text* message = Label(bodyBox, "Message", "", 21, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {540.f, 90.f},
                          false, kSoftWhite);
    message->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    Image* warn = Picture(c, "Icon", WarningIcon(), kGold, kTop, kCentre, {0.f, -62.f}, {60.f, 60.f});
    Shade(warn, 2.f, 0.5f);
    Text* heading = Label(c, "Title", "UPDATE NEEDED", 30, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -100.f},
                          {540.f, 40.f}, true, kGold);
    Shade(heading, 2.f);
    Button* store = Pill(c, "Update", "UPDATE", kGold, kInk, {240.f, 62.f}, StoreIcon());
    DC::Place(store->gameObject(), kBottom, kBottom, {0.f, 30.f}, {240.f, 62.f});
    b.updateClose = RoundIcon(c, "Close Update", CloseIcon(), "", kButton, kTopRight, {-36.f, -36.f}, 48.f);
    b.updateWindow = update;
    b.updateStore = store;
    update->SetActive(false);

    // Connection window.
    Image* connShade = DC::CreateImage(canvas, "Connection Window", Color(0.01f, 0.02f, 0.05f, 0.6f));
    DC::Fill(connShade->gameObject());
    Image* connCard = Card(connShade->gameObject(), "Card", kMenuCard, 26.f, kCentre, kCentre, {}, {560.f, 230.f});
    Image* wifi = Picture(connCard->gameObject(), "Icon", WifiIcon(), kGold, kTop, kCentre, {0.f, -62.f}, {70.f, 70.f});
    Shade(wifi, 2.f, 0.5f);
    // The box is 90 high, more than one line at this size needs, and wraps, so a longer status can
    // replace the first text. It ends at 112 + 90 = 202, inside the 230 high card.
    b.connectingText = Label(connCard->gameObject(), "Text", "Connecting To Server", 22, TextAnchor::MiddleCenter, kTop,
                             kTop, {0.f, -112.f}, {500.f, 90.f}, true, Color::white);
    b.connectingText->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    b.connectionWindow = connShade->gameObject();
    // Hides the shade, and the card with it, since the shade is the window's root.
    b.connectionWindow->SetActive(false);
}

}  // namespace MenuCanvasKit
