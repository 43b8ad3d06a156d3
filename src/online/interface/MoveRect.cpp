#include "online/interface/MoveRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "online/interface/MPUIManager.h"

namespace {
constexpr Color kPressed{0.f, 0.f, 1.f, 1.f};

// The pointer's screen position now, or `fallback` when the event system has lost it.
Vector2 PointerNow(int pointerId, Vector2 fallback) {
    if (const EventSystem* es = EventSystem::current()) {
        if (const PointerEventData* p = es->GetPointerEventData(pointerId)) return p->position;
    }
    return fallback;
}
}  // namespace

void MoveRect::Awake() {
    if (Transform* p = transform()->parent()) parent = p->gameObject()->GetComponent<RectTransform>();
    mytransform = gameObject()->GetComponent<RectTransform>();
    if (const Image* img = gameObject()->GetComponent<Image>()) def_clr = img->color;
}

void MoveRect::OnPointerDown(PointerEventData& e) {
    IsTouched = true;
    pointerId_ = e.pointerId;
    if (Image* img = gameObject()->GetComponent<Image>()) img->color = kPressed;
    if (const RectTransform* p = parent.get()) {
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*p, e.position, nullptr)) {
            touchOffset = transform()->localPosition() - Vector3(local->x, local->y, 0.f);
        }
    }
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    if (Transform* last = ui->buttonToScale.get(); last && last != transform()) {
        if (Image* img = last->gameObject()->GetComponent<Image>()) img->color = def_clr;
    }
    ui->buttonToScale = transform();
}

void MoveRect::OnPointerUp(PointerEventData&) { IsTouched = false; }

void MoveRect::Update() {
    if (!IsTouched) return;
    const RectTransform* p = parent.get();
    if (!p) return;
    // The offset is in local units and the pointer in screen pixels: with the canvas at
    // scale 1 the grip point stays under the finger.
    const Vector3 mouse = Input::mousePosition();
    const Vector2 screen = PointerNow(pointerId_, {mouse.x, mouse.y}) + Vector2(touchOffset.x, touchOffset.y);
    if (auto q = RectTransformUtility::ScreenPointToLocalPointInRectangle(*p, screen, nullptr)) {
        transform()->SetLocalPosition({q->x, q->y, 0.f});
    }
}
