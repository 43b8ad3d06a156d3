#pragma once

// Makes an interface image flash red and blue, swapping every half second from half a second
// after it starts. The match HUD's marker template for other players carries one; the copies
// the networked player makes of it have it taken off, so they stay still.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Image;

class Blinker final : public Behaviour {
public:
    Ref<Image> img;    // the image on the same object, taken at start
    int currColor = 0; // 0: the next blink shows red; 1: blue

    void BlinkColor();

    static void Declare(Declarations<Blinker>& d);  // "BlinkColor"

protected:
    void Start() override;
};
