#include "interface/TouchControls.h"

void TouchControls::OnPointerDown(PointerEventData&) { pressed = true; }

void TouchControls::OnPointerUp(PointerEventData&) { pressed = false; }

// Sliding off the button keeps firing until the finger lifts, as the shooters expect.
void TouchControls::OnPointerEnter(PointerEventData&) {}

void TouchControls::OnPointerExit(PointerEventData&) {}

void TouchControls::OnDisable() { pressed = false; }
