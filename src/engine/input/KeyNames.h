#pragma once

// Key names both ways: the lower-case names string queries use ("space", "left shift",
// "[4]" for keypad 4, "mouse 0") and the KeyCode identifiers ("LeftShift"), which input
// scripts may use too.

#include <string_view>

#include "engine/input/KeyCode.h"

class KeyNames {
public:
    // KeyCode::None when the name is neither a key name nor a KeyCode identifier.
    static KeyCode FromName(std::string_view name);
    // The lower-case name; "" for None and Count.
    static std::string_view Name(KeyCode key);
    // The KeyCode identifier, for logs.
    static std::string_view Identifier(KeyCode key);
};
