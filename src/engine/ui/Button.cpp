/*
 * Sends pointer clicks and direct presses through one interactability check before onClick fires,
 * and registers two named properties.
 */
#include "engine/ui/Button.h"

#include "engine/anim/PropertyTable.h"

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::Declare(Declarations<Button>& d) {
    d.Property("interactable", &Selectable::interactable);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
