#pragma once

// On every kill-feed row: the row's display animation calls HideMe at its end, which frees
// the row and puts it last of the six.

#include "engine/core/Behaviour.h"

class HideFeedBlock final : public Behaviour {
public:
    static constexpr int kLastRow = 5;

    void HideMe();

    static void Declare(Declarations<HideFeedBlock>& d);  // "HideMe" (an animation event)
};
