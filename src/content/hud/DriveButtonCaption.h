#pragma once

// The drive button's caption: the same button gets the player in and out, so it reads
// "ENTER" on foot and "EXIT" in a vehicle.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class DriveButtonCaption final : public Behaviour {
public:
    Ref<Text> caption;

protected:
    void Update() override;
};
