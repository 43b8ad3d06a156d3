#pragma once

// A ring of floating damage labels shown where the local player's shots hit another
// player. Each label is a HUD rectangle with an animation and, at child 0 of child 0, its
// text. A label still playing is never cut short: that hit gets no label.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animation;

class UI_DamageIndicator final : public Behaviour {
public:
    std::vector<Ref<Animation>> damageText;  // the labels (content)
    int i = 0;                               // the next label to use

    void ShowDealtDamageInUI(int amount, Vector3 hitPos);
};
