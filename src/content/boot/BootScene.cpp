/*
 * Registers the boot scene and builds it in code: one root object that holds a loading-screen
 * canvas, two hidden sets of pictures and the components for loading, progress and outside
 * services. Build goes from the outside in. It makes the silent music source and the canvas first,
 * then the interface elements, then the pictures, and only then the Loader, which is handed
 * pointers to all of these. The service components follow, and DDOL is added last. Children are
 * created in a deliberate order, both for what covers what on the screen and for the Loader, which
 * finds things by child position.
 */
#include "content/boot/BootScene.h"

#include <memory>
#include <string>
#include <vector>

#include "content/art/LoadingArt.h"
#include "content/common/ShadedLabel.h"
#include "content/online/MatchVoices.h"
#include "content/online/OnlineMaps.h"
#include "director/DDOL.h"
#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/interface/QuoteList.h"
#include "online/match/LumoManager.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"
#include "services/CouldMessaging.h"
#include "services/PyrelManager.h"
#include "services/Quorvek.h"
#include "services/RemoteConfig.h"

namespace BootScene {
namespace {

using DC = DefaultControls;

// Anchors and pivots as fractions of a rectangle, with (0, 0) at the bottom left and (1, 1) at the
// top right.
constexpr Vector2 kCentre{0.5f, 0.5f}, kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f}, kBottom{0.5f, 0.f};
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Color kGold{1.f, 0.78f, 0.2f, 1.f};

const std::vector<std::string> kTips = {
    "Hold the fire button to keep shooting; let go to steady your aim.",
    "Cars with their doors open can be taken: walk up and press the car button.",
    "The wanted stars fade if you stay out of the police's sight long enough.",
    "Switch heroes from the map: each has his own part of the city.",
    "Garages keep the car you park in them, even after you leave the game.",
    "Grab a helicopter at the base to see the whole island from above.",
    "Slow motion kicks in on spectacular kills. Turn it off in the settings.",
    "Money buys guns, cars and property. Missions pay the most.",
};

// Kept apart from the general tips because the Loader takes them as a list of their own.
const std::vector<std::string> kRestartTips = {
    "Back on your feet. The hospital bill is on the house this time.",
    "Keep your health up: duck behind cars when the police open fire.",
    "Falling from high places hurts. A parachute is not standard issue.",
    "Lose the police before they corner you: alleys slow their cars down.",
    "Armour soaks up shots. Pick it up before a big fight.",
};

// A hidden holder of pictures: the loader takes sprites from its first three children.
Transform* PictureHolder(GameObject* parent, const char* name, const std::vector<std::shared_ptr<Sprite>>& sprites) {
    // Makes one image child per sprite, in the order of the list, so a child's position is also
    // the number of its picture. Sorting or inserting children here would change which picture a
    // number stands for.
    GameObject* holder = DC::CreateUIObject(name, parent);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Image* img = DC::CreateImage(holder, std::string(name) + " " + std::to_string(i));
        img->SetSprite(sprites[i]);
    }
    // Switching off the holder hides all its children at once; they serve as storage and are not
    // meant to be drawn themselves.
    holder->SetActive(false);
    return holder->transform();
}

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, TextAnchor align,
            Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour = Color::white) {
    return ShadedLabel::Create(parent, name, text, size, align, anchor, pivot, pos, box, bold, colour);
}

void Build() {
    GameObject* boot = GameObject::Create(kObjectName);
    // Set up without sound: the volume is 0 and it doesn't start by itself. Nothing in Build plays
    // it.
    AudioSource* music = boot->AddComponent<AudioSource>([](AudioSource& a) {
        a.clip = LoadingArt::Music();
        a.loop = true;
        a.playOnAwake = false;
        a.volume = 0.f;
    });
    (void)music;

    // The panel: the loader's first child, a canvas over everything else.
    GameObject* panel = DC::CreateCanvas("Loading Screen", {1280.f, 720.f});
    // Has to come before the picture holders are attached to the same parent further down, or the
    // panel would not be the first child.
    panel->transform()->SetParent(boot->transform(), false);
    panel->GetComponent<Canvas>()->sortingOrder = 100;
    panel->AddComponent<CanvasGroup>();

    // The elements are created from back to front: black, the picture, the shade, the character,
    // the titles and the strip. The shade therefore dims the background but leaves the character
    // and the text at full brightness.
    Image* black = DC::CreateImage(panel, "Backdrop", Color::black);
    DC::Fill(black->gameObject());
    // Larger than the screen so its slow shrink and turn never show an edge.
    Image* bg = DC::CreateImage(panel, "Background");
    // Reaches 160 units beyond the 1280 by 720 layout at the left and right and 90 at the top and
    // bottom. The 16:9 shape matches the 640 by 360 pictures, so they aren't distorted.
    DC::Place(bg->gameObject(), kCentre, kCentre, {}, {1600.f, 900.f});
    bg->SetRaycastTarget(false);
    Image* shade = DC::CreateImage(panel, "Shade", Color(0.f, 0.f, 0.f, 0.25f));
    DC::Fill(shade->gameObject());

    Image* vrel = DC::CreateImage(panel, "Character");
    // 448 by 616 is the 320 by 440 picture scaled by 1.4, so its proportions hold. The left edge
    // sits 125 right of the centre, which on a 1280 wide layout places the character from 765 to
    // 1213.
    DC::Place(vrel->gameObject(), kBottom, kBottomLeft, {125.f, 0.f}, {448.f, 616.f});
    vrel->SetRaycastTarget(false);

    // Hung from the top-left corner, so a negative y moves it down.
    Label(panel, "Title", "KORVATH", 54, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {48.f, -36.f}, {520.f, 70.f},
          true, kGold);
    Label(panel, "Subtitle", "THE CITY NEVER SLEEPS", 18, TextAnchor::UpperLeft, kTopLeft, kTopLeft,
          {52.f, -104.f}, {520.f, 28.f}, false, Color(1.f, 1.f, 1.f, 0.8f));

    // The bottom strip: a tip, the progress bar and the spinner.
    Image* strip = DC::CreateImage(panel, "Tip Strip", Color(0.02f, 0.03f, 0.06f, 0.72f));
    DC::Place(strip->gameObject(), kBottom, kBottom, {}, {1280.f, 120.f});
    // Stretches the strip across the whole width, whatever the screen's shape.
    strip->GetComponent<RectTransform>()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    // With the anchors spread apart, this width is added to the parent's. The 1280 set by Place
    // must therefore go back to 0, or the strip would be far too wide; the height stays at 120.
    strip->GetComponent<RectTransform>()->SetSizeDelta({0.f, 120.f});
    Label(strip->gameObject(), "Tip Heading", "TIP", 16, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {48.f, -16.f},
          {120.f, 24.f}, true, kGold);
    // Left empty here; the Loader receives this label together with both lists of tips.
    Text* tip = Label(strip->gameObject(), "Tip", "", 22, TextAnchor::UpperLeft, kTopLeft, kTopLeft,
                      {48.f, -42.f}, {980.f, 40.f}, false);

    Image* track = DC::CreatePanel(strip->gameObject(), "Progress Track", Color(1.f, 1.f, 1.f, 0.15f), 5.f);
    DC::Place(track->gameObject(), kBottomLeft, kBottomLeft, {48.f, 18.f}, {1000.f, 10.f});
    Image* fill = DC::CreatePanel(track->gameObject(), "Progress", kGold, 5.f);
    DC::Fill(fill->gameObject());
    // The fill amount has an effect only in this mode. The image covers the whole track and shows
    // a share of it: 0.5 would show 500 of the 1000 units.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.f);

    Image* icon = DC::CreateImage(strip->gameObject(), "Loading Icon", kGold);
    icon->SetSprite(Sprite::FromTexture(LoadingArt::Spinner()));
    icon->SetRaycastTarget(false);
    // The pivot is in the middle so that the icon can turn in place. Its centre lies 60 up, half
    // the strip's height, and it spans 28 to 92, which leaves room for the word beneath it at 6 to
    // 26.
    DC::Place(icon->gameObject(), kBottomRight, kCentre, {-96.f, 60.f}, {64.f, 64.f});
    Label(strip->gameObject(), "Loading", "LOADING", 14, TextAnchor::MiddleCenter, kBottomRight, kCentre,
          {-96.f, 16.f}, {120.f, 20.f}, true, Color(1.f, 1.f, 1.f, 0.7f));

    std::vector<std::shared_ptr<Sprite>> backgrounds, characters;
    // Painted and converted here, one after another, so building this scene includes the cost of
    // drawing all the pictures.
    for (int i = 0; i < LoadingArt::kBackgrounds; ++i) backgrounds.push_back(Sprite::FromTexture(LoadingArt::Background(i)));
    for (int i = 0; i < LoadingArt::kCharacters; ++i) characters.push_back(Sprite::FromTexture(LoadingArt::Character(i)));
    Transform* bgs = PictureHolder(boot, "Backgrounds", backgrounds);
    Transform* vrels = PictureHolder(boot, "Characters", characters);
    // The boot scene is drawn once before anything in it starts: the first pictures stand in
    // until the loader picks its own.
    bg->SetSprite(backgrounds.front());
    vrel->SetSprite(characters.front());

    // Added once everything it points to exists. The lambda captures Build's local variables by
    // reference, so it is valid only while Build is running.
    boot->AddComponent<Loader>([&](Loader& l) {
        l.bg = bg;
        l.vrelImg = vrel;
        l.bgs = bgs;
        l.vrels = vrels;
        l.loadingIcon = icon->transform();
        l.backR = Vector3(0.f, 0.f, 0.6f);
        l.tipTxt = tip;
        l.tips = kTips;
        l.restartTips = kRestartTips;
        l.progressBar = fill;
    });
    // Stands ahead of RemoteConfig, whose fetched switches end up in it.
    boot->AddComponent<ProgressManager>();
    // The analytics, crash-report and remote-configuration wrappers: the online menu and the
    // match reach PyrelManager, and the fetched event switches land in ProgressManager.
    boot->AddComponent<PyrelManager>();
    boot->AddComponent<Quorvek>();
    boot->AddComponent<RemoteConfig>();
    boot->AddComponent<QuoteList>([](QuoteList& q) { q.allWords = MatchVoices::Words(); });
    boot->AddComponent<CouldMessaging>();  // cloud messages become local notifications
    // The provider's test mode is the account's setting, never on by default.
    boot->AddComponent<AdManager>([](AdManager& a) { a.testing = AdProvider::Instance().settings().testing; });
    // The connection client wakes here, before any menu, so it hears the service first.
    boot->AddComponent<LumoManager>([](LumoManager& l) {
        l.selectedMapId = static_cast<int>(MapName::NoobTown);
        l.selected_game_mode = LumoManager::kFreeForAll;
        l.mapInfos = OnlineMaps::Settings();
    });
    // Comes last, when the root already has all its children and other components.
    boot->AddComponent<DDOL>();
}

}  // namespace

// Only hands over the function; nothing is built at this point.
void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace BootScene
