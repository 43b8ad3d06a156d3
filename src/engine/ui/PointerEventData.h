#pragma once

// What the event system knows about one pointer (a finger, or the mouse as pointer 0) and
// hands to every handler it calls for it: where it is and was pressed, what it pressed,
// what it is dragging, and the tap count of the current press.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Graphic;

// The top graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    Vector3 worldPosition;
    int sortingOrder = 0;  // of the root canvas
    int depth = 0;         // draw order within the canvas, higher is on top

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// Events that are not about a pointer (selection) carry only this.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    // A handler that used the event may say so; later handlers can check.
    void Use() { used = true; }
    bool used = false;
    Ref<GameObject> selectedObject;
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    Vector2 position;       // screen pixels, lower-left origin
    Vector2 delta;          // since the last frame
    Vector2 pressPosition;  // where the current press began
    Vector2 scrollDelta;    // wheel notches this frame (y positive away from the user)
    float clickTime = 0.f;  // unscaled time of the last press
    int clickCount = 0;     // 1 for a single tap, 2 for a double tap, ...
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler of InitializePotentialDrag may turn this off to drag from the first pixel.
    bool useDragThreshold = true;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // under the pointer now
    Ref<GameObject> pointerPress;    // took the press (gets up and click)
    Ref<GameObject> rawPointerPress; // was hit by the press, handler or not
    Ref<GameObject> lastPress;       // took the previous press
    Ref<GameObject> pointerDrag;     // gets the drag events
    std::vector<Ref<GameObject>> hovered;  // pointerEnter and its parents that got Enter

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
};
