#pragma once

// The on-screen fire button's held flag: true from the finger's press until it lifts. The
// shooters poll it every frame. Hiding or disabling the button clears it, so a button taken
// away under the finger does not keep firing.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

class MPShooter;

class TouchControls final : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerEnterHandler,
                            public IPointerExitHandler {
public:
    bool recoil = false;     // not read by the button
    bool pressed = false;
    Ref<MPShooter> shooter;  // not read by the button

    bool active() const { return pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnDisable() override;
};
