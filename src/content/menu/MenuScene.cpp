#include "content/menu/MenuScene.h"

#include "content/art/LoadingArt.h"
#include "content/art/Painter.h"
#include "content/common/ShadedLabel.h"
#include "content/menu/PlainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace MenuScene {
namespace {

using DC = DefaultControls;

constexpr Vector2 kCentre{0.5f, 0.5f}, kTopLeft{0.f, 1.f}, kBottom{0.5f, 0.f}, kLeft{0.f, 0.5f};
constexpr Color kGold{1.f, 0.78f, 0.2f, 1.f};

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, TextAnchor align,
            Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour = Color::white) {
    return ShadedLabel::Create(parent, name, text, size, align, anchor, pivot, pos, box, bold, colour);
}

// White, opaque on the left and fading to nothing on the right; tinted by the image colour.
std::shared_ptr<Texture2D> SideFade() {
    Painter p(256, 4);
    for (int x = 0; x < p.width(); ++x) {
        const float t = static_cast<float>(x) / static_cast<float>(p.width() - 1);
        const float a = t < 0.55f ? 1.f : 1.f - (t - 0.55f) / 0.45f;
        for (int y = 0; y < p.height(); ++y) p.Blend(x, y, Color(1.f, 1.f, 1.f, a * a));
    }
    return p.ToTexture();
}

void Build() {
    GameObject::Create("Menu Camera")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color::black;
    });

    GameObject* canvas = DC::CreateCanvas("Menu", {1280.f, 720.f});
    Image* bg = DC::CreateImage(canvas, "Background");
    bg->sprite = Sprite::FromTexture(LoadingArt::Background(1));
    DC::Fill(bg->gameObject());
    bg->raycastTarget = false;

    Image* hero = DC::CreateImage(canvas, "Hero");
    hero->sprite = Sprite::FromTexture(LoadingArt::Character(0));
    hero->raycastTarget = false;
    DC::Place(hero->gameObject(), kBottom, {0.f, 0.f}, {150.f, 0.f}, {448.f, 616.f});

    // A dark wash on the left for the title and buttons.
    // It fades out to the right, so the skyline shows through without an edge.
    Image* wash = DC::CreateImage(canvas, "Wash", Color(0.f, 0.f, 0.f, 0.7f));
    wash->sprite = Sprite::FromTexture(SideFade());
    DC::Place(wash->gameObject(), kLeft, kLeft, {}, {760.f, 720.f});
    wash->GetComponent<RectTransform>()->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    wash->GetComponent<RectTransform>()->SetSizeDelta({760.f, 0.f});
    wash->raycastTarget = false;

    Label(canvas, "Title", "KORVATH", 84, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {64.f, -70.f},
          {560.f, 100.f}, true, kGold);
    Label(canvas, "Subtitle", "OPEN CITY  \xE2\x80\xA2  CARS  \xE2\x80\xA2  CRIME", 20, TextAnchor::UpperLeft, kTopLeft,
          kTopLeft, {70.f, -172.f}, {520.f, 30.f}, false, Color(1.f, 1.f, 1.f, 0.85f));

    Button* play = DC::CreateButton(canvas, "Play", "PLAY", kGold, 18.f);
    DC::Place(play->gameObject(), kTopLeft, kTopLeft, {64.f, -300.f}, {340.f, 92.f});
    if (Text* label = play->gameObject()->GetComponentInChildren<Text>()) {
        label->fontSize = 40;
        label->color = Color(0.1f, 0.08f, 0.04f, 1.f);
    }
    Label(canvas, "Play Hint", "Single player: the city, its missions and its police", 16, TextAnchor::UpperLeft,
          kTopLeft, kTopLeft, {66.f, -404.f}, {460.f, 24.f}, false, Color(1.f, 1.f, 1.f, 0.7f));

    Button* online = DC::CreateButton(canvas, "Online", "ONLINE", DC::kControlColor, 18.f);
    DC::Place(online->gameObject(), kTopLeft, kTopLeft, {64.f, -450.f}, {340.f, 80.f});
    if (Text* label = online->gameObject()->GetComponentInChildren<Text>()) label->fontSize = 34;
    Label(canvas, "Online Hint", "Free-for-all and team matches against other players", 16, TextAnchor::UpperLeft,
          kTopLeft, kTopLeft, {66.f, -542.f}, {460.f, 24.f}, false, Color(1.f, 1.f, 1.f, 0.7f));
    Text* status = Label(canvas, "Connection", "", 20, TextAnchor::UpperLeft, kTopLeft, kTopLeft, {66.f, -590.f},
                         {600.f, 60.f}, true, kGold);

    GameObject::Create("Main Menu")->AddComponent<PlainMenu>([play, online, status](PlainMenu& m) {
        m.playButton = play;
        m.onlineButton = online;
        m.connectionTxt = status;
    });
}

}  // namespace

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace MenuScene
