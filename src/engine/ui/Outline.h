#pragma once

// A shadow in four directions: a thin dark rim all round, for text over busy scenes.

#include "engine/ui/Shadow.h"

class Outline final : public Shadow {
public:
    std::vector<Vector2> Offsets() const override {
        const Vector2 d = effectDistance;
        return {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    }
};
