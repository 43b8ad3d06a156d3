#pragma once

// One control the layout editor can drag (enabled only while the editor is open): pressed,
// it turns blue and follows the finger, keeping its grip point under it; the control
// pressed before it gets its own tint back. Its `mark` (a dashed ring) shows while it can
// be dragged, so the player sees which controls move.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

class GameObject;
class RectTransform;

class MoveRect final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool IsTouched = false;
    Ref<RectTransform> parent;       // the control's parent rectangle, found at creation
    Ref<RectTransform> mytransform;  // the control's own, found at creation
    Color def_clr = Color::white;    // the image's tint at creation
    Vector3 touchOffset;             // control minus pointer at the press, parent's local units
    Ref<GameObject> mark;            // content: shown while the control can be dragged

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int pointerId_ = 0;
};
