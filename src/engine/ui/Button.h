#pragma once

// A pressable widget: onClick runs when a press is let go over it without dragging, if it
// is interactable. Its target graphic darkens while held (see Selectable).
//
//   button->onClick.AddListener([this] { EnterExitCar(); });
//   button->onClick.AddPersistentListener(hud, "SelectWeapon", 3);  // bound argument

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"


class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Runs onClick as a tap would (a keyboard shortcut for the button); nothing when it is
    // not interactable.
    void Press();

    static void Declare(Declarations<Button>& d);  // "interactable", "enabled"
};
