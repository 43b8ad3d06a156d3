/*
 * Passes UI events on to listeners kept in a list of entries by event type. Each handler method
 * calls Run with its own type, and Run invokes the entries that match, in list order.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/PointerEventData.h"

// Joins the first entry of this type, or appends a new one, so repeated calls for one type share a
// single entry.
void EventTrigger::AddListener(EventTriggerType type, UIEvent<BaseEventData*>::Listener fn) {
    for (Entry& e : triggers) {
        if (e.eventID == type) {
            e.callback.AddListener(std::move(fn));
            return;
        }
    }
    triggers.push_back(Entry{type, {}});
    triggers.back().callback.AddListener(std::move(fn));
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& e) {
    for (const Entry& entry : triggers) {
        if (entry.eventID == type) entry.callback.Invoke(&e);
    }
}

void EventTrigger::OnPointerEnter(PointerEventData& e) { Run(EventTriggerType::PointerEnter, e); }
void EventTrigger::OnPointerExit(PointerEventData& e) { Run(EventTriggerType::PointerExit, e); }
void EventTrigger::OnPointerDown(PointerEventData& e) { Run(EventTriggerType::PointerDown, e); }
void EventTrigger::OnPointerUp(PointerEventData& e) { Run(EventTriggerType::PointerUp, e); }
void EventTrigger::OnPointerClick(PointerEventData& e) { Run(EventTriggerType::PointerClick, e); }
void EventTrigger::OnSelect(BaseEventData& e) { Run(EventTriggerType::Select, e); }
void EventTrigger::OnDeselect(BaseEventData& e) { Run(EventTriggerType::Deselect, e); }
