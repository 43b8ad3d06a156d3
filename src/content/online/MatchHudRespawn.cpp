#include "content/online/MatchHudRespawn.h"

#include <cmath>
#include <string>

#include "content/art/Painter.h"
#include "content/hud/HudKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"

namespace MatchHudRespawn {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Color kButtonGold{1.f, 0.74f, 0.16f, 1.f};
constexpr Color kLocked{0.3f, 0.32f, 0.36f, 0.9f};  // slate grey while counting
constexpr Color kInk{0.12f, 0.08f, 0.02f, 1.f};
constexpr Color kDarkGlass{0.03f, 0.04f, 0.07f, 0.78f};
constexpr Vector2 kButtonSize{360.f, 86.f};

// An eye: the lens outline and the pupil.
std::shared_ptr<Sprite> Eye() {
    return SpriteFactory::Get().FromCoverage("respawn eye", 96, 64, [](Vector2 p) {
        const float lens = 0.92f * (1.f - p.x * p.x);
        const float inner = 0.62f * (1.f - p.x * p.x / 0.78f);
        const bool rim = std::abs(p.y) < lens && !(std::abs(p.y) < inner && std::abs(p.x) < 0.88f);
        return rim || p.x * p.x + p.y * p.y * 2.25f < 0.16f;
    });
}

// Two arrows chasing each other round a circle: the next view.
std::shared_ptr<Sprite> NextView() {
    return SpriteFactory::Get().FromCoverage("respawn next view", 64, 64, [](Vector2 p) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        const float a = std::atan2(p.y, p.x);  // -pi..pi
        const float turn = std::fmod(a + 6.2831853f, 3.14159265f);  // two half turns
        const bool arc = r > 0.55f && r < 0.78f && turn > 0.35f;
        // Each arrow head sits at the start of its half turn, pointing along it.
        for (float head : {0.f, 3.14159265f}) {
            const Vector2 tip(std::cos(head + 0.35f) * 0.665f, std::sin(head + 0.35f) * 0.665f);
            const Vector2 d = p - tip;
            const Vector2 along(-std::sin(head + 0.35f), std::cos(head + 0.35f));
            const Vector2 across(std::cos(head + 0.35f), std::sin(head + 0.35f));
            const float u = -(d.x * along.x + d.y * along.y);  // back from the tip
            const float v = std::abs(d.x * across.x + d.y * across.y);
            if (u > -0.02f && u < 0.42f && v < u * 0.75f + 0.02f) return true;
        }
        return arc;
    });
}

// The panel's own picture: the lower part of the view darkened toward the bottom edge, so
// the countdown and the watched name read over a bright street without boxing them in.
void BottomShade(GameObject* panel) {
    Painter p(4, 256);
    p.VerticalGradient({{0.f, Color(0.f, 0.f, 0.f, 0.62f)},
                        {0.22f, Color(0.f, 0.f, 0.f, 0.4f)},
                        {0.45f, Color(0.f, 0.f, 0.f, 0.f)},
                        {1.f, Color(0.f, 0.f, 0.f, 0.f)}});
    std::shared_ptr<Texture2D> tex = p.ToTexture();
    tex->wrapMode = TextureWrapMode::Clamp;
    Image* shade = panel->AddComponent<Image>();
    shade->SetSprite(Sprite::FromTexture(tex));
    shade->SetRaycastTarget(false);  // the panel's buttons and the view take the touches
}

// Child 0: the respawn button; its label is the countdown text.
void RespawnButton(GameObject* panel, MPUIManager& ui) {
    // A white pill the button's own tint colours: gold when it takes a press, grey before.
    Button* b = DC::CreateButton(panel, "Respawn Button", "", Color::white, kButtonSize.y * 0.5f);
    DC::Place(b->gameObject(), kBottom, kBottom, {0.f, 44.f}, kButtonSize);
    b->colors.normalColor = kButtonGold;
    b->colors.highlightedColor = kButtonGold;
    b->colors.selectedColor = kButtonGold;
    b->colors.pressedColor = Color(0.85f, 0.6f, 0.1f, 1.f);
    b->colors.disabledColor = kLocked;
    b->colors.fadeDuration = 0.15f;
    Shade(b->gameObject()->GetComponent<Image>(), 3.f, 0.45f);
    // A lighter band along the top edge gives the pill some depth.
    Image* sheen = DC::CreatePanel(b->gameObject(), "Sheen", Color(1.f, 1.f, 1.f, 0.16f), kButtonSize.y * 0.5f);
    sheen->SetRaycastTarget(false);
    DC::Place(sheen->gameObject(), kTop, kTop, {0.f, -4.f}, {kButtonSize.x - 16.f, kButtonSize.y * 0.42f});
    ui.respawnText = Label(b->gameObject(), "Countdown", "Respawn in 3", 34, TextAnchor::MiddleCenter, kCentre,
                           kCentre, {0.f, -1.f}, kButtonSize, true, Color::white);
    Shade(ui.respawnText.get(), 2.f, 0.5f);
    b->onClick.AddPersistentListener(&ui, "RespawnNow");
    b->interactable = false;
}

// Child 1: who is being watched, just over the respawn button (the killer's own name tag
// hangs high in the middle of the spectating view).
void SpectatingLine(GameObject* panel) {
    Text* t = Label(panel, "Spectating", "Spectating: ", 24, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 142.f},
                    {700.f, 32.f}, true, Color::white);
    t->SetSupportRichText(false);  // the killer's name, as he typed it
    Shade(t, 2.f, 0.7f);
}

void Decoration(GameObject* panel) {
    // The eye over the line.
    Image* eye = Picture(panel, "Eye", Eye(), Color(1.f, 0.8f, 0.25f, 0.95f), kBottom, kBottom, {0.f, 178.f},
                         {33.f, 22.f});
    Shade(eye, 1.5f, 0.6f);
}

// The round button beside the respawn button: the death camera's next view.
void NextViewButton(GameObject* panel) {
    const float d = 76.f;
    Button* b = DC::CreateButton(panel, "Change View", "", kDarkGlass, d * 0.5f);
    DC::Place(b->gameObject(), kBottom, kBottom, {kButtonSize.x * 0.5f + 30.f + d * 0.5f, 49.f}, {d, d});
    Image* ring = Picture(b->gameObject(), "Ring", SpriteFactory::Get().Ring(128, 6), Color(1.f, 0.8f, 0.25f, 0.9f),
                          kCentre, kCentre, {}, {d, d});
    ring->SetRaycastTarget(false);
    Image* icon = Picture(b->gameObject(), "Icon", NextView(), Color::white, kCentre, kCentre, {0.f, 6.f}, {34.f, 34.f});
    icon->SetRaycastTarget(false);
    Text* caption = Label(b->gameObject(), "Caption", "VIEW", 12, TextAnchor::MiddleCenter, kBottom, kBottom,
                          {0.f, 10.f}, {d, 14.f}, true, kSoftWhite);
    caption->SetRaycastTarget(false);
    b->onClick.AddListener([] {
        if (MPGameManager* gm = MPGameManager::Instance()) gm->ChangeSpectateCamera();
    });
}

}  // namespace

void Build(GameObject* canvas, MPUIManager& ui) {
    GameObject* panel = DC::CreateUIObject("Respawn Panel", canvas);
    DC::Fill(panel);
    BottomShade(panel);
    RespawnButton(panel, ui);   // 0
    SpectatingLine(panel);      // 1
    Decoration(panel);
    NextViewButton(panel);
    panel->SetActive(false);
    ui.respawnMenu = panel;
}

}  // namespace MatchHudRespawn
