#pragma once

// A marker the share button's object carries; it does nothing.

#include "engine/core/Behaviour.h"

class Share final : public Behaviour {
public:
    static void Declare(Declarations<Share>& d);
};
