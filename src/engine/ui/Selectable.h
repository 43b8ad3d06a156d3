#pragma once

// Base of the widgets a player presses (Button, Toggle, Slider, InputField): whether it can be
// used now, and how it shows its state (normal, highlighted, pressed, selected, disabled) by
// tinting or swapping the sprite of its target graphic. It is usable when `interactable` is
// set and no canvas group above forbids it; an unusable widget ignores presses.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"

class Graphic;
class Sprite;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    struct ColorBlock {
        Color normalColor = Color::white;
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
        Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.f;
        float fadeDuration = 0.1f;  // unscaled seconds
    };
    struct SpriteState {
        std::shared_ptr<Sprite> highlightedSprite;
        std::shared_ptr<Sprite> pressedSprite;
        std::shared_ptr<Sprite> selectedSprite;
        std::shared_ptr<Sprite> disabledSprite;
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // What shows the state; the Graphic on this object when left unset.
    Ref<Graphic> targetGraphic;

    // interactable, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return isPointerDown_ && IsInteractable(); }
    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes of `interactable` and of the canvas groups.
    void Update() override;

    // Shows the current state; `instant` skips the fade.
    void ApplyState(bool instant);

private:
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    bool stateShown_ = false;
    SelectionState shown_ = SelectionState::Normal;
    std::shared_ptr<Sprite> normalSprite_;
    bool normalSpriteKnown_ = false;
};
