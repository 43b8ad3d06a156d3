// The match HUD's chat panel, beside the chat button above the move stick: a title with a
// close button, the scrolling list of lines, the input field and the send button. The panel
// carries its own animator (trigger "ShowChat" wobbles it) and starts closed. The list's
// line container sits three levels under the panel (panel, scroll view, viewport), where
// the HUD looks for the panel's animator. The chat button's child 0 is the unread mark.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "content/hud/HudKit.h"
#include "content/online/MatchHudParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/interface/MPUIManager.h"

namespace MatchHudParts {
namespace {

using DC = DefaultControls;
using namespace HudKit;

constexpr Vector2 kPanelSize{400.f, 260.f};
// Centred so the wobble swells from the middle; its lower left just right of the chat button.
constexpr Vector2 kPanelCentre{244.f + 200.f, 344.f + 130.f};
constexpr float kHeader = 34.f, kFooter = 56.f, kInset = 8.f;
constexpr Color kDeepGlass{0.03f, 0.04f, 0.07f, 0.84f};
constexpr Color kInk{0.1f, 0.08f, 0.02f, 1.f};
constexpr Color kUnread{0.93f, 0.2f, 0.2f, 1.f};
constexpr int kLineFont = 16;
constexpr int kTypedCharacters = 100;  // the filter may lengthen it; the HUD cuts at the room's limit

template <class F>
void OnClick(Button* b, MPUIManager& ui, F f) {
    b->onClick.AddListener([self = Ref<MPUIManager>(&ui), f] {
        if (MPUIManager* u = self.get()) f(*u);
    });
}

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(t, v);
    return c;
}

// Rest at full size; "ShowChat" swells the panel, undershoots and settles (0.4 s).
std::shared_ptr<AnimatorController> Wobble() {
    auto scale = [](const std::string& name, AnimationCurve curve, float length) {
        auto clip = AnimationClip::Create(name, length, false);
        clip->AddCurve<Transform>("", "localScale.x", curve);
        clip->AddCurve<Transform>("", "localScale.y", std::move(curve));
        return clip;
    };
    auto c = std::make_shared<AnimatorController>("Chat Box");
    c->AddTrigger("ShowChat");
    auto& l = c->AddLayer("Base Layer");
    l.AddState("Rest", scale("Chat Rest", AnimationCurve::Constant(0, 0.1f, 1.f), 0.1f));
    l.AddState("Wobble", scale("Chat Wobble", Keys({{0, 1.f}, {0.08f, 1.06f}, {0.2f, 0.97f}, {0.3f, 1.015f}, {0.4f, 1.f}}), 0.4f))
        .AddExitTransition()
        .ExitTime(1.f)
        .Duration(0);
    l.AddAnyStateTransition("Wobble").If("ShowChat").Duration(0);
    return c;
}

// The line template: a wrapping label as wide as the list; markup on for the HUD's own
// colour tags (what players typed is made harmless before it is put in).
GameObject* LineTemplate(GameObject* panel) {
    Text* t = DC::CreateText(panel, "Chat Line", "", kLineFont, Color::white, TextAnchor::UpperLeft);
    t->SetSupportRichText(true);
    t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    t->SetRaycastTarget(false);
    Shade(t, 1.f, 0.5f);
    DC::Place(t->gameObject(), kTopLeft, kTopLeft, {}, {kPanelSize.x - 3 * kInset, 20.f});
    t->gameObject()->SetActive(false);
    return t->gameObject();
}

Transform* Lines(GameObject* panel) {
    ScrollRect* scroll = DC::CreateScrollView(panel, "Chat Lines");
    GameObject* view = scroll->gameObject();
    if (Image* bg = view->GetComponent<Image>()) {
        bg->SetColor(Color(1.f, 1.f, 1.f, 0.05f));
        bg->SetRaycastTarget(true);  // drags anywhere on the list scroll it
    }
    RectTransform* rt = view->GetComponent<RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetOffsetMin({kInset, kFooter});
    rt->SetOffsetMax({-kInset, -kHeader});
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* content = scroll->content.get();
    if (VerticalLayoutGroup* g = content->gameObject()->GetComponent<VerticalLayoutGroup>()) {
        g->spacing = 3.f;
        g->padding.left = 4.f;
        g->padding.right = 4.f;
        g->padding.top = 2.f;
        g->padding.bottom = 4.f;
        g->childForceExpandWidth = true;
    }
    return content->transform();
}

void InputRow(GameObject* panel, MPUIManager& ui) {
    InputField* field = DC::CreateInputField(panel, "Chat Input", "Say something...");
    DC::Place(field->gameObject(), {0.f, 0.f}, {0.f, 0.f}, {kInset, kInset}, {kPanelSize.x - 3 * kInset - 84.f, 40.f});
    if (Image* bg = field->gameObject()->GetComponent<Image>()) bg->SetColor(Color(1.f, 1.f, 1.f, 0.9f));
    field->characterLimit = kTypedCharacters;
    if (Text* t = field->textComponent.get()) t->SetFontSize(17);
    if (Graphic* hint = field->placeholder.get()) {
        if (Text* t = hint->gameObject()->GetComponent<Text>()) t->SetFontSize(17);
    }
    ui.chatInput = field;

    Button* send = DC::CreateButton(panel, "Send Chat", "", kGold, 20.f);
    DC::Place(send->gameObject(), {1.f, 0.f}, {1.f, 0.f}, {-kInset, kInset}, {84.f, 40.f});
    NoRim(Label(send->gameObject(), "Label", "SEND", 16, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {84.f, 40.f},
                true, kInk));
    OnClick(send, ui, [](MPUIManager& u) { u.SendChatMessage(); });
}

void Header(GameObject* panel, MPUIManager& ui) {
    Label(panel, "Title", "CHAT", 14, TextAnchor::MiddleLeft, kTopLeft, kTopLeft, {14.f, -6.f}, {200.f, 22.f}, true,
          kGold);
    Button* close = DC::CreateButton(panel, "Close Chat", "", Color(1.f, 1.f, 1.f, 0.12f), 13.f);
    DC::Place(close->gameObject(), kTopRight, kTopRight, {-6.f, -5.f}, {26.f, 26.f});
    Label(close->gameObject(), "Label", "X", 14, TextAnchor::MiddleCenter, kCentre, kCentre, {}, {26.f, 26.f}, true);
    OnClick(close, ui, [](MPUIManager& u) { u.ShowChat(); });
}

// The red dot at the chat button's upper right, its child 0.
void UnreadMark(GameObject* canvas, MPUIManager& ui) {
    Transform* button = canvas->transform()->Find(std::string(kFootControls) + "/Chat");
    if (!button) {
        Debug::LogError("match HUD: no chat button for the unread mark");
        return;
    }
    Image* dot = Picture(button->gameObject(), "Unread", SpriteFactory::Get().Circle(64), kUnread, kCentre, kCentre,
                         {20.f, 20.f}, {18.f, 18.f});
    Picture(dot->gameObject(), "Ring", SpriteFactory::Get().Ring(64, 8), Color::white, kCentre, kCentre, {},
            {18.f, 18.f});
    dot->transform()->SetAsFirstSibling();
    dot->gameObject()->SetActive(false);
    ui.unreadMsg = dot->gameObject();
}

}  // namespace

void Chat(GameObject* canvas, MPUIManager& ui) {
    Image* bg = DC::CreatePanel(canvas, "Chat Panel", kDeepGlass, 16.f);
    DC::Place(bg->gameObject(), {0.f, 0.f}, kCentre, kPanelCentre, kPanelSize);
    GameObject* panel = bg->gameObject();
    Header(panel, ui);
    ui.chatContainer = Lines(panel);
    InputRow(panel, ui);
    ui.msgBlock = LineTemplate(panel);
    panel->AddComponent<::Animator>([](::Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; })
        ->SetRuntimeAnimatorController(Wobble());
    panel->SetActive(false);
    UnreadMark(canvas, ui);
}

}  // namespace MatchHudParts
