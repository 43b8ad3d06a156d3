#include "engine/ui/Button.h"

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}
