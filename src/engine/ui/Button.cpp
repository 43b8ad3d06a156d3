#include "engine/ui/Button.h"

#include "engine/anim/PropertyTable.h"

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::RegisterProperties(PropertyTable<Button>& p) {
    p.As<Selectable>().Add("interactable", &Selectable::interactable);
    p.As<Behaviour>().Add("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
