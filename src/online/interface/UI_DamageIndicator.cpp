/*
 * Shows the damage of one hit on the next free label of a reused ring: the hit's world position
 * becomes a canvas position, the amount becomes the label's text, and the label's animation is
 * then started. The index moves on only after a label was used, so a hit that finds its label busy
 * leaves the ring where it was.
 */
#include "online/interface/UI_DamageIndicator.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UI_DamageIndicator::ShowDealtDamageInUI(int amount, Vector3 hitPos) {
    if (damageText.empty()) return;
    // The list can be shorter than when the index was last stored, so an index out of range
    // restarts at 0.
    if (i < 0 || i >= static_cast<int>(damageText.size())) i = 0;
    Animation* label = damageText[static_cast<std::size_t>(i)].get();
    if (!label || label->isPlaying()) return;
    label->Stop();
    if (const Camera* cam = Camera::main()) {
        // The camera gives pixels; the label is placed in canvas units, which are pixels only
        // on a window of the canvas's design size.
        const Vector3 s = cam->WorldToScreenPoint(hitPos);
        const Canvas* canvas = label->gameObject()->GetComponentInParent<Canvas>();
        const float k = canvas ? canvas->rootCanvas()->effectiveScale() : 1.f;
        // At a scale of 1.5, pixel 960 becomes canvas unit 640; a zero or negative scale falls
        // back to 1 rather than dividing by it.
        const float perPixel = k > 0.f ? 1.f / k : 1.f;
        if (RectTransform* rt = label->gameObject()->GetComponent<RectTransform>()) {
            rt->SetAnchoredPosition(Vector2{s.x, s.y} * perPixel);
        }
    }
    Transform* t = label->transform();
    if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0) {
        if (Text* text = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()) {
            text->SetText("-" + std::to_string(amount));
        }
    }
    label->Play();
    // With three labels the index runs 0, 1, 2, 0.
    i = (i + 1) % static_cast<int>(damageText.size());
}
