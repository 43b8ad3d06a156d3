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
    if (const Image* img = gameObject()->GetComponent<Image>()) def_clr = img->color();
}

void MoveRect::OnPointerDown(PointerEventData& e) {
    IsTouched = true;
    pointerId_ = e.pointerId;
    if (Image* img = gameObject()->GetComponent<Image>()) img->SetColor(kPressed);
    if (const RectTransform* p = parent.get()) {
        if (auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*p, e.position, nullptr)) {
            touchOffset = transform()->localPosition() - Vector3(local->x, local->y, 0.f);
        }
    }
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    if (Transform* last = ui->buttonToScale.get(); last && last != transform()) {
        if (Image* img = last->gameObject()->GetComponent<Image>()) img->SetColor(def_clr);
    }
    ui->buttonToScale = transform();
}

void MoveRect::OnPointerUp(PointerEventData&) { IsTouched = false; }

void MoveRect::OnEnable() {
    if (GameObject* m = mark.get()) m->SetActive(true);
}

void MoveRect::OnDisable() {
    if (GameObject* m = mark.get()) m->SetActive(false);
}

void MoveRect::Update() {
    if (!IsTouched) return;
    const RectTransform* p = parent.get();
    if (!p) return;
    // The offset was taken in the parent's units, so it is added there too: adding it to the
    // pointer's pixels would shift the grip point on any canvas not at scale 1 (every phone).
    const Vector3 mouse = Input::mousePosition();
    const Vector2 screen = PointerNow(pointerId_, {mouse.x, mouse.y});
    if (auto q = RectTransformUtility::ScreenPointToLocalPointInRectangle(*p, screen, nullptr)) {
        transform()->SetLocalPosition({q->x + touchOffset.x, q->y + touchOffset.y, 0.f});
    }
}
