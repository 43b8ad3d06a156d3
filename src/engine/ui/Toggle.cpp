/*
 * Flips a boolean and keeps its graphic, group and listeners in step. Clicks, the animated
 * property and both public setters go through Set, which checks the group's rule before turning
 * off. Group membership follows enable and disable.
 */
#include "engine/ui/Toggle.h"

#include "engine/anim/PropertyTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles()) anotherOn = anotherOn || t != this;
        if (!anotherOn) return;
    }
    // Stored before the group is told: the others are then turned off through Set, whose last-one
    // check passes because it finds this toggle already on. Their events fire before this one's.
    isOn_ = on;
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f, 0.f);
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Declare(Declarations<Toggle>& d) {
    d.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn);
    d.Property("interactable", &Selectable::interactable);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
