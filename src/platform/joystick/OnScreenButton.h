#pragma once

// An on-screen button that holds a named virtual button ("Jump", "Fire1") while a finger is
// on it. A second finger on the same button changes nothing; it is let go when the last
// finger lifts. While held the button sits a little smaller under the thumb. Lives on a
// RectTransform with a raycast-target graphic.

#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

class OnScreenButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Jump";
    float pressedScale = 0.9f;  // 1 keeps the size

    bool isHeld() const { return !fingers_.empty(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(bool held);

    std::set<int> fingers_;
};
