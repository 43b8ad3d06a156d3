#include "engine/ui/Shadow.h"

std::vector<Vector2> Shadow::Offsets() const { return {effectDistance}; }
