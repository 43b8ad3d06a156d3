#pragma once

// One of the car panel's hold-down widgets (a pedal, a steering button, the handbrake, the
// nitro): held from the first finger's press until the last finger lifts, also when the finger
// slides off, like a real pedal under the foot. The mouse is one finger on a desktop. While
// held it sits a little smaller under the thumb; hiding it lets go.

#include <set>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

class PedalButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    float pressedScale = 0.92f;

    bool held() const { return !fingers_.empty(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void Look(bool pressed);
    std::set<int> fingers_;
};
