#include "activities/Stunt.h"

#include <cmath>

Stunt Stunt::StartFrom(const Stunt& oldStunt) {
    Stunt s = oldStunt;
    s.progress = 0.f;
    return s;
}

float Stunt::Degrees() const { return progress * 57.29578f; }

int Stunt::CompletedTurns() const {
    // A definition without a turn angle never completes (content error, not a division by 0).
    if (!(angleThreshold > 0.f)) return 0;
    return static_cast<int>(std::floor(Degrees() / angleThreshold));
}
