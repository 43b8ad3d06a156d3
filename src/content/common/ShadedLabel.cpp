/*
 * Makes a text control, places it and gives it a drop shadow, handing back the text so the caller
 * can change it later.
 */
#include "content/common/ShadedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace ShadedLabel {

Text* Create(GameObject* parent, const std::string& name, const std::string& text, int size, TextAnchor align,
             Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 box, bool bold, Color colour) {
    Text* t = DefaultControls::CreateText(parent, name, text, size, colour, align);
    DefaultControls::Place(t->gameObject(), anchor, pivot, pos, box);
    if (bold) t->SetFontStyle(FontStyle::Bold);
    // A label lies over other controls, so it must not catch the clicks meant for them.
    t->SetRaycastTarget(false);
    t->gameObject()->AddComponent<Shadow>([](Shadow& s) {
        s.effectColor = Color(0.f, 0.f, 0.f, 0.62f);
        s.effectDistance = {2.f, -2.f};
    });
    return t;
}

}  // namespace ShadedLabel
