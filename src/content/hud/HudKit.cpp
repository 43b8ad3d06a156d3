/*
 * Makes the pieces HUD panels are put together from: shadows, labels, pictures and bars. Label,
 * Picture and Bar create an object under the given parent, place it and return its graphic, so a
 * caller can nest more pieces under it. Nothing is kept between calls. Pictures and bars let
 * touches through to what lies below.
 */
#include "content/hud/HudKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace HudKit {

using DC = DefaultControls;

void Shade(Graphic* g, float distance, float alpha) {
    g->gameObject()->AddComponent<Shadow>([&](Shadow& s) {
        s.effectColor = Color(0.f, 0.f, 0.f, alpha);
        // Canvas y grows upwards, so the negated distance drops the shadow: 1.5 gives an offset of
        // (1.5, -1.5).
        s.effectDistance = {distance, -distance};
    });
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
            Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour) {
    Text* t = DC::CreateText(parent, name, text, size, colour, align);
    DC::Place(t->gameObject(), anchor, pivot, pos, box);
    if (bold) t->SetFontStyle(FontStyle::Bold);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // Small labels get a thin dark rim so they read over a white sky, a lit wall or the
    // minimap's roads alike; big ones are bold enough, and some get their own.
    if (size <= kOutlinedUpTo) {
        t->gameObject()->AddComponent<Outline>([](Outline& o) {
            o.effectColor = Color(0.f, 0.f, 0.f, 0.7f);
            o.effectDistance = {1.2f, 1.2f};
        });
    }
    return t;
}

Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Color colour,
               Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    Image* img = DC::CreateImage(parent, name, colour);
    img->SetSprite(std::move(sprite));
    img->SetRaycastTarget(false);
    DC::Place(img->gameObject(), anchor, pivot, pos, size);
    return img;
}

Image* Bar(GameObject* parent, const std::string& name, Color colour, float value, Vector2 anchor, Vector2 pos,
           Vector2 size) {
    // A radius of half the height makes the ends half-circles: a bar 12 high gets 6.
    Image* track = DC::CreatePanel(parent, name, kTrack, size.y * 0.5f);
    track->SetRaycastTarget(false);
    DC::Place(track->gameObject(), anchor, anchor, pos, size);
    Image* fill = DC::CreatePanel(track->gameObject(), "Fill", colour, size.y * 0.5f);
    fill->SetRaycastTarget(false);
    DC::Fill(fill->gameObject());
    // The fill spans the whole track and is cut by the fill amount, not resized. A caller moves
    // the bar through the returned image's fill amount; the track is that image's parent.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(value);
    return fill;
}

}  // namespace HudKit
