/*
 * Turns pointer and selection events into one visible state and shows it on the target graphic.
 * The handlers set flags and call ApplyState, which works the state out afresh from those flags
 * and IsInteractable, and touches the graphic only when the state differs from the one last shown.
 * Update polls the same path, which catches changes that raise no event here, such as
 * `interactable` being switched off.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forgetting the last shown state makes ApplyState write to the graphic even if the state is
    // the same as before.
    stateShown_ = false;
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Flags left set here would show the widget as pressed or highlighted when it is enabled
    // again.
    isPointerDown_ = false;
    isPointerInside_ = false;
    hasSelection_ = false;
    ApplyState(true);
}

void Selectable::Update() { ApplyState(false); }

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    return CanvasGroup::Combined(gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a selected widget under the pointer shows Selected, and a press
    // hides both.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // While the event system reports a selection in progress, the request is dropped.
    if (!es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::ApplyState(bool instant) {
    const SelectionState state = currentSelectionState();
    if (stateShown_ && state == shown_) return;
    stateShown_ = true;
    shown_ = state;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (transition) {
        case Transition::None: break;
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            switch (state) {
                case SelectionState::Highlighted: c = colors.highlightedColor; break;
                case SelectionState::Pressed: c = colors.pressedColor; break;
                case SelectionState::Selected: c = colors.selectedColor; break;
                case SelectionState::Disabled: c = colors.disabledColor; break;
                case SelectionState::Normal: break;
            }
            g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration);
            break;
        }
        case Transition::SpriteSwap: {
            auto* image = dynamic_cast<Image*>(g);
            if (!image) break;
            // The sprite found at the first swap is kept as the normal one; reading it again later
            // could pick up a state sprite set below.
            if (!normalSpriteKnown_) {
                normalSprite_ = image->sprite();
                normalSpriteKnown_ = true;
            }
            std::shared_ptr<Sprite> s = normalSprite_;
            switch (state) {
                case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: s = spriteState.pressedSprite; break;
                case SelectionState::Selected: s = spriteState.selectedSprite; break;
                case SelectionState::Disabled: s = spriteState.disabledSprite; break;
                case SelectionState::Normal: break;
            }
            // A state with no sprite of its own falls back to the normal one.
            image->SetSprite(s ? s : normalSprite_);
            break;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    Select();
    isPointerDown_ = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
    // Cleared without asking IsInteractable, so a widget that became unusable during the press
    // does not stay pressed.
    isPointerDown_ = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData& /*e*/) {
    isPointerInside_ = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData& /*e*/) {
    isPointerInside_ = false;
    ApplyState(false);
}

void Selectable::OnSelect(BaseEventData& /*e*/) {
    hasSelection_ = true;
    ApplyState(false);
}

void Selectable::OnDeselect(BaseEventData& /*e*/) {
    hasSelection_ = false;
    ApplyState(false);
}
