#pragma once

// A leftover logging helper: its one call does nothing.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

class My final : public Behaviour {
public:
    void Log(std::string_view) {}

    static void Declare(Declarations<My>&) {}
};
