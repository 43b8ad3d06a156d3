#pragma once

// A shadow in four directions: a thin dark rim all round, for text over busy scenes.

#include "engine/ui/Shadow.h"

class Outline final : public Shadow {
public:
    std::vector<Vector2> Offsets() const override;  // the four diagonals
};
