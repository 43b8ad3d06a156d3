#pragma once

// The HUD look shared by the world HUD and the UI test canvas: the palette, the anchor
// points, and makers for shaded labels, shape pictures and rounded bars.
//
//   Text* money = HudKit::Label(card, "Money", "0$", 30, TextAnchor::MiddleLeft,
//                               HudKit::kTopLeft, HudKit::kTopLeft, {118, -10}, {150, 36}, true);

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class GameObject;
class Graphic;
class Image;
class Sprite;
class Text;

namespace HudKit {

// Dark glass panels, a faint bar track, and the readout colours.
inline constexpr Color kGlass{0.04f, 0.06f, 0.10f, 0.6f};
inline constexpr Color kTrack{1.f, 1.f, 1.f, 0.16f};
inline constexpr Color kHealth{0.36f, 0.86f, 0.42f, 1.f};
inline constexpr Color kGold{1.f, 0.80f, 0.25f, 1.f};
inline constexpr Color kSoftWhite{1.f, 1.f, 1.f, 0.85f};

inline constexpr Vector2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kTop{0.5f, 1.f};
inline constexpr Vector2 kBottomLeft{0.f, 0.f}, kBottomRight{1.f, 0.f}, kBottom{0.5f, 0.f};
inline constexpr Vector2 kCentre{0.5f, 0.5f}, kLeft{0.f, 0.5f}, kRight{1.f, 0.5f};

// A soft drop shadow `distance` canvas units down and right.
void Shade(Graphic* g, float distance = 1.5f, float alpha = 0.55f);
// Labels up to this size get a dark outline.
inline constexpr int kOutlinedUpTo = 24;

// A one-line label (it never wraps; long text runs past its box) placed in its parent.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
            Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold = false,
            Color colour = Color::white);
// A picture of a shape sprite that lets touches through.
Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Color colour,
               Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size);
// A rounded bar: a faint track placed by its `anchor` corner and a fill cut at `value`;
// returns the fill.
Image* Bar(GameObject* parent, const std::string& name, Color colour, float value, Vector2 anchor, Vector2 pos,
           Vector2 size);

}  // namespace HudKit
