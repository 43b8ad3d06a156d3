#pragma once

// Content wiring for pointer events on widgets that are not buttons: a held fire button
// (down and up), a rudder that knows when it is let go (up). Each entry runs its listeners
// for one kind of event. It hears presses, hovering and selection but no drags, so a trigger
// inside a scroll view does not keep the view from scrolling.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    enum class EventTriggerType {
        PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Select, Deselect,
    };
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<BaseEventData*> callback;
    };

    std::vector<Entry> triggers;

    // Adds a listener for one kind of event (a new entry if there is none yet).
    void AddListener(EventTriggerType type, UIEvent<BaseEventData*>::Listener fn);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    void Run(EventTriggerType type, BaseEventData& e);
};
