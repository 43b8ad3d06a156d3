#pragma once

// A text label with a soft drop shadow, placed in one call: the way the game's screens
// write titles, tips and captions over pictures.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class GameObject;
class Text;

namespace ShadedLabel {
// Anchored at `anchor` with `pivot`, at `pos`, in a box of `box` canvas units.
Text* Create(GameObject* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
             Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour = Color::white);
}  // namespace ShadedLabel
