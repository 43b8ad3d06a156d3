#pragma once

// One conversation with the mission giver: the lines shown one after another in the dialogue
// box. A plain record the scene fills in, not a component.

#include <string>
#include <vector>

struct Dialogue {
    std::vector<std::string> dialogue;
};
