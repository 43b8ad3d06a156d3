/*
 * Builds ready-made UI objects, from a bare canvas up to a scroll view, out of game objects and
 * components. The small helpers give a part its rectangle and a provisional size, and the larger
 * builders call them and then override what differs, so the later setter call wins. The slider,
 * toggle, input field and scroll view add their behaviour last, because it is handed pointers to
 * child parts that must exist by then. Later siblings draw over earlier ones, so the order in
 * which children are made is also their stacking order.
 */
#include "engine/ui/DefaultControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Rounded sprites are drawn with a 32 pixel radius and scaled down to the radius asked for,
// so their corners stay smooth on large screens.
constexpr int kSpriteRadius = 32;

void Round(Image& img, float radius) {
    // A radius of zero or less keeps the image a plain rectangle and keeps the division below away
    // from zero.
    if (radius <= 0.f) return;
    img.SetSprite(SpriteFactory::Get().RoundedRect(kSpriteRadius));
    img.SetType(Image::Type::Sliced);
    // A smaller radius needs a larger multiplier, as the same sprite has to shrink further: radius
    // 6 gives 33 / 6 = 5.5, radius 10 gives 3.3.
    img.SetPixelsPerUnitMultiplier((kSpriteRadius + 1) / radius);
}

}  // namespace

GameObject* DefaultControls::CreateCanvas(const std::string& name, Vector2 referenceResolution) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>([&](Canvas& c) {
        c.uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
        c.referenceResolution = referenceResolution;
        c.matchWidthOrHeight = 0.5f;
    });
    return go;
}

GameObject* DefaultControls::CreateUIObject(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    // With a null parent the object stays at the top of the hierarchy.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>();
    return go;
}

// Both anchors sit on one point, so the size delta is the size itself and does not follow the
// parent. Calling it again on a placed object simply replaces the earlier placement, which the
// toggle relies on for its box.
RectTransform* DefaultControls::Place(GameObject* go, Vector2 anchor, Vector2 pivot,
                                      Vector2 position, Vector2 size) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* DefaultControls::Fill(GameObject* go, float inset) {
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0.f, 0.f});
    // With the anchors on the parent's corners the size delta is added to the parent's size, so it
    // has to be negative to shrink. An inset of 12 in a parent 320 wide gives 320 - 24 = 296,
    // centred with 12 free on each side.
    rt->SetSizeDelta({-2.f * inset, -2.f * inset});
    return rt;
}

Image* DefaultControls::CreatePanel(GameObject* parent, const std::string& name, Color color,
                                    float radius) {
    GameObject* go = CreateUIObject(name, parent);
    // A starting size only; the button, input field and scroll view set their own right after.
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300.f, 200.f});
    auto* img = go->AddComponent<Image>();
    img->SetColor(color);
    Round(*img, radius);
    return img;
}

Image* DefaultControls::CreateImage(GameObject* parent, const std::string& name, Color color) {
    GameObject* go = CreateUIObject(name, parent);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.f, 100.f});
    auto* img = go->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

Text* DefaultControls::CreateText(GameObject* parent, const std::string& name,
                                  const std::string& text, int fontSize, Color color,
                                  TextAnchor alignment) {
    GameObject* go = CreateUIObject(name, parent);
    Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200.f, fontSize * 1.5f});
    return go->AddComponent<Text>([&](Text& t) {
        t.SetText(text);
        t.SetFontSize(fontSize);
        t.SetColor(color);
        t.SetAlignment(alignment);
    });
}

Button* DefaultControls::CreateButton(GameObject* parent, const std::string& name,
                                      const std::string& label, Color color, float radius) {
    Image* bg = CreatePanel(parent, name, color, radius);
    bg->rectTransform()->SetSizeDelta({180.f, 56.f});
    auto* button = bg->gameObject()->AddComponent<Button>();
    // An empty label makes no text child at all, so code that looks for one must expect none.
    if (!label.empty()) {
        Text* t = CreateText(bg->gameObject(), "Label", label, 22);
        t->SetFontStyle(FontStyle::Bold);
        // Replaces the fixed rectangle from CreateText, so the label follows the button when it is
        // resized.
        Fill(t->gameObject());
    }
    return button;
}

// The track, fill area and handle area are made in that order, so the handle draws over the fill
// and the fill over the track.
Slider* DefaultControls::CreateSlider(GameObject* parent, const std::string& name, Color fill) {
    GameObject* root = CreateUIObject(name, parent);
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {320.f, 36.f});

    Image* track = CreatePanel(root, "Background", Color(1.f, 1.f, 1.f, 0.18f), 6.f);
    auto* trackRt = track->rectTransform();
    trackRt->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    trackRt->SetSizeDelta({0.f, 12.f});
    trackRt->SetAnchoredPosition({0.f, 0.f});

    // The fill and the handle move inside areas inset by the handle's radius, so the handle
    // never sticks out of the track's ends.
    GameObject* fillArea = CreateUIObject("Fill Area", root);
    auto* fillAreaRt = fillArea->GetComponent<RectTransform>();
    fillAreaRt->SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    // Taking 12 off the width leaves 6 at each end: 308 of the strip's 320.
    fillAreaRt->SetSizeDelta({-12.f, 12.f});
    fillAreaRt->SetAnchoredPosition({0.f, 0.f});
    Image* fillImg = CreatePanel(fillArea, "Fill", fill, 6.f);
    auto* fillRt = fillImg->rectTransform();
    // Both x anchors are on the area's left edge, so the width is the 12 of the size delta alone.
    // Centred on that edge, the fill reaches 6 to the left and starts exactly at the track's end.
    fillRt->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fillRt->SetSizeDelta({12.f, 0.f});
    fillRt->SetAnchoredPosition({0.f, 0.f});

    GameObject* handleArea = CreateUIObject("Handle Slide Area", root);
    auto* handleAreaRt = Fill(handleArea);
    // Overrides the zero delta from Fill. The area becomes 320 - 28 = 292 wide, which leaves half
    // a handle, 14, at each end.
    handleAreaRt->SetSizeDelta({-28.f, 0.f});
    Image* handle = CreateImage(handleArea, "Handle", Color::white);
    handle->SetSprite(SpriteFactory::Get().Circle(64));
    auto* handleRt = handle->rectTransform();
    handleRt->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    // The height stretches with the area, 36 - 8 = 28, equal to the width, so the circle stays
    // round. A strip of another height needs these numbers changed together.
    handleRt->SetSizeDelta({28.f, -8.f});
    handleRt->SetAnchoredPosition({0.f, 0.f});

    auto* background = root->AddComponent<Image>();  // the whole strip takes touches
    background->SetColor(Color::clear);
    return root->AddComponent<Slider>([&](Slider& s) {
        s.fillRect = fillRt;
        s.handleRect = handleRt;
        s.targetGraphic = handle;
    });
}

Toggle* DefaultControls::CreateToggle(GameObject* parent, const std::string& name,
                                      const std::string& label) {
    GameObject* root = CreateUIObject(name, parent);
    Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {240.f, 40.f});
    auto* hit = root->AddComponent<Image>();
    // The clear colour does not keep touches out: the registry tests the alpha of the canvas
    // groups, not the graphic's own. This makes the label's side of the row part of the touch area
    // as well.
    hit->SetColor(Color::clear);
    Image* box = CreatePanel(root, "Background", kControlColor, 8.f);
    // Moves the box from the panel's default centre to the row's left edge, with the pivot on its
    // own left side so that none of it hangs outside.
    Place(box->gameObject(), {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {36.f, 36.f});
    Image* check = CreatePanel(box->gameObject(), "Checkmark", kAccentColor, 5.f);
    // The inset of 7 makes the mark 36 - 14 = 22 square inside the box.
    Fill(check->gameObject(), 7.f);
    Text* t = CreateText(root, "Label", label, 20, kTextColor, TextAnchor::MiddleLeft);
    Fill(t->gameObject());
    // Must follow Fill, which would reset it. The label's left edge moves to 48, past the 36 wide
    // box and a gap of 12, leaving 192 of the row's 240.
    t->rectTransform()->SetOffsetMin({48.f, 0.f});
    return root->AddComponent<Toggle>([&](Toggle& tg) {
        tg.graphic = check;
        tg.targetGraphic = box;
    });
}

InputField* DefaultControls::CreateInputField(GameObject* parent, const std::string& name,
                                              const std::string& placeholder) {
    Image* bg = CreatePanel(parent, name, Color(1.f, 1.f, 1.f, 0.92f), 10.f);
    bg->rectTransform()->SetSizeDelta({320.f, 48.f});
    Text* hint = CreateText(bg->gameObject(), "Placeholder", placeholder, 20,
                            Color(0.2f, 0.22f, 0.27f, 0.5f), TextAnchor::MiddleLeft);
    // The same inset as the text below, so the hint and the typed text start at the same place.
    Fill(hint->gameObject(), 12.f);
    Text* text = CreateText(bg->gameObject(), "Text", "", 20, Color(0.08f, 0.09f, 0.12f, 1.f),
                            TextAnchor::MiddleLeft);
    Fill(text->gameObject(), 12.f);
    return bg->gameObject()->AddComponent<InputField>([&](InputField& f) {
        f.textComponent = text;
        f.placeholder = hint;
    });
}

ScrollRect* DefaultControls::CreateScrollView(GameObject* parent, const std::string& name) {
    Image* bg = CreatePanel(parent, name);
    bg->rectTransform()->SetSizeDelta({360.f, 240.f});
    GameObject* viewport = CreateUIObject("Viewport", bg->gameObject());
    Fill(viewport, 8.f);
    // The mask clips only what lies below the viewport in the tree, so the panel behind it is
    // drawn whole.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = CreateUIObject("Content", viewport);
    auto* contentRt = content->GetComponent<RectTransform>();
    contentRt->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    // Anchors and pivot both lie on the top edge, so a growing height extends the content
    // downwards while its first line stays in place.
    contentRt->SetPivot({0.5f, 1.f});
    contentRt->SetSizeDelta({0.f, 0.f});
    contentRt->SetAnchoredPosition({0.f, 0.f});
    content->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 6.f;
        g.childForceExpandHeight = false;
    });
    content->AddComponent<ContentSizeFitter>([](ContentSizeFitter& f) {
        // Only the height is fitted, replacing the zero set above at the first layout. The
        // horizontal fit stays unconstrained, so the width keeps following the viewport through
        // the anchors.
        f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    });
    return bg->gameObject()->AddComponent<ScrollRect>([&](ScrollRect& s) {
        s.content = contentRt;
        s.viewport = viewport->GetComponent<RectTransform>();
        s.horizontal = false;
    });
}
