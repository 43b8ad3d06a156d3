/*
 * Assembles the stick and the button from plain images and hands them to the components that drive
 * them. Parts are nested so that children move with their parent: the stick's rim, arrows and
 * handle sit under its base, which sits in the drag area. Sizes inside a widget are fractions of
 * its diameter, so it keeps its proportions at another size.
 */
#include "platform/joystick/OnScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "platform/joystick/OnScreenButton.h"
#include "platform/joystick/OnScreenStick.h"

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr int kSpritePixels = 256;  // shape sprites are drawn once at this size and scaled

// Makes a centred disc, or a ring when ringPixels is above 0. The ring is measured in sprite
// pixels and scales with the image: 10 of 256 comes to 5 units at a diameter of 128.
Image* Round(GameObject* parent, const std::string& name, float diameter, Color color,
             int ringPixels = 0) {
    Image* img = DefaultControls::CreateImage(parent, name, color);
    img->SetSprite(ringPixels > 0 ? SpriteFactory::Get().Ring(kSpritePixels, ringPixels)
                                 : SpriteFactory::Get().Circle(kSpritePixels));
    // These parts are decoration; touches must reach the widget's root image, where the pointer
    // handlers live.
    img->SetRaycastTarget(false);
    DefaultControls::Place(img->gameObject(), kCentre, kCentre, Vector2::zero, {diameter, diameter});
    return img;
}
}  // namespace

OnScreenStick* OnScreenControls::CreateStick(GameObject* canvas, const std::string& name,
                                             Vector2 anchor, Vector2 corner, Vector2 area,
                                             float diameter, const std::string& horizontalAxis,
                                             const std::string& verticalAxis) {
    // The drag area: invisible, but it takes the touches.
    Image* zone = DefaultControls::CreateImage(canvas, name, Color(1, 1, 1, 0));
    // The anchor serves as the pivot too, so the area's own matching corner is what sits `corner`
    // units away, and the area grows inward from the canvas corner.
    DefaultControls::Place(zone->gameObject(), anchor, anchor, corner, area);

    Image* base = Round(zone->gameObject(), "Background", diameter, Color(0.04f, 0.06f, 0.1f, 0.38f));
    Round(base->gameObject(), "Rim", diameter, Color(1, 1, 1, 0.55f), 10);
    // Four faint arrows on the rim show which way the stick pushes.
    for (int i = 0; i < 4; ++i) {
        Image* arrow = DefaultControls::CreateImage(base->gameObject(), "Arrow", Color(1, 1, 1, 0.5f));
        arrow->SetSprite(SpriteFactory::Get().Triangle(64));
        arrow->SetRaycastTarget(false);
        const Vector2 dir[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // At a diameter of 200 each arrow sits 78 units from the centre, inside the rim at 100.
        // Position and turn share the index: i = 1 lies to the right and is turned by -90 degrees.
        DefaultControls::Place(arrow->gameObject(), kCentre, kCentre, dir[i] * (diameter * 0.39f),
                               {diameter * 0.09f, diameter * 0.07f});
        arrow->transform()->SetLocalEulerAngles({0, 0, -90.f * i});
    }
    // A child of the base, since OnScreenStick places the handle by its offset from the base's
    // centre.
    Image* knob = Round(base->gameObject(), "Handle", diameter * 0.44f, Color(0.96f, 0.97f, 1.f, 0.92f));
    Round(knob->gameObject(), "Handle Shade", diameter * 0.30f, Color(0.78f, 0.82f, 0.9f, 0.9f));

    // OnEnable reads the axis names and the background, so they have to be set before it runs.
    auto* stick = zone->gameObject()->AddComponent<OnScreenStick>([&](OnScreenStick& s) {
        s.horizontalAxisName = horizontalAxis;
        s.verticalAxisName = verticalAxis;
        s.background = base->rectTransform();
        s.handle = knob->rectTransform();
    });
    return stick;
}

OnScreenButton* OnScreenControls::CreateButton(GameObject* canvas, const std::string& name,
                                               const std::string& label,
                                               const std::string& buttonName, Vector2 anchor,
                                               Vector2 position, float diameter, Color color) {
    Image* face = DefaultControls::CreateImage(canvas, name, color);
    face->SetSprite(SpriteFactory::Get().Circle(kSpritePixels));
    // The pivot is the centre here, unlike the stick's area, so `position` gives the middle of the
    // button.
    DefaultControls::Place(face->gameObject(), anchor, kCentre, position, {diameter, diameter});
    Round(face->gameObject(), "Rim", diameter, Color(1, 1, 1, 0.7f), 12);
    Text* text = DefaultControls::CreateText(face->gameObject(), "Label", label,
                                             static_cast<int>(diameter * 0.22f));
    text->SetFontStyle(FontStyle::Bold);
    // Long words shrink to fit inside the rim rather than wrap.
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    text->SetResizeTextForBestFit(true);
    // The starting font size is also the upper limit, so best fit can shrink a label but not
    // enlarge it. A diameter of 160 gives 35.2, cut to 35, and the text then ranges from 8 to 35.
    text->SetResizeTextMaxSize(text->fontSize());
    text->SetResizeTextMinSize(8);
    DefaultControls::Fill(text->gameObject(), diameter * 0.12f);
    text->gameObject()->AddComponent<Outline>();
    return face->gameObject()->AddComponent<OnScreenButton>(
        [&](OnScreenButton& b) { b.buttonName = buttonName; });
}
