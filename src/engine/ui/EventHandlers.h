#pragma once

// The event interfaces a component implements to hear from the event system. Each event goes
// to every enabled component of an active object that implements its interface.
//
//   class FireButton : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
//       void OnPointerDown(PointerEventData& e) override { held = true; }
//       void OnPointerUp(PointerEventData& e) override { held = false; }
//   };
//
// They are kept together here because each is a single callback.

class BaseEventData;
class PointerEventData;

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    // Goes to the object that took the press, wherever the pointer is let go.
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    // Press and release on the same object with no drag in between.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    // At the press, before the drag threshold is crossed.
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class IDropHandler : public virtual IEventSystemHandler {
public:
    // On the object under the pointer when a drag ends there.
    virtual void OnDrop(PointerEventData& e) = 0;
};

class IScrollHandler : public virtual IEventSystemHandler {
public:
    // e.scrollDelta carries the wheel: y notches, positive away from the user.
    virtual void OnScroll(PointerEventData& e) = 0;
};

class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& e) = 0;
};

class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& e) = 0;
};

class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    // Every frame to the selected object (text fields read typed keys here).
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
