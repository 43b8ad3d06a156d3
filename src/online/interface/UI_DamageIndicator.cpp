#include "online/interface/UI_DamageIndicator.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UI_DamageIndicator::ShowDealtDamageInUI(int amount, Vector3 hitPos) {
    if (damageText.empty()) return;
    if (i < 0 || i >= static_cast<int>(damageText.size())) i = 0;
    Animation* label = damageText[static_cast<std::size_t>(i)].get();
    if (!label || label->isPlaying()) return;
    label->Stop();
    if (const Camera* cam = Camera::main()) {
        const Vector3 s = cam->WorldToScreenPoint(hitPos);
        if (RectTransform* rt = label->gameObject()->GetComponent<RectTransform>()) rt->SetAnchoredPosition({s.x, s.y});
    }
    Transform* t = label->transform();
    if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0) {
        if (Text* text = t->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()) {
            text->text = "-" + std::to_string(amount);
        }
    }
    label->Play();
    i = (i + 1) % static_cast<int>(damageText.size());
}
