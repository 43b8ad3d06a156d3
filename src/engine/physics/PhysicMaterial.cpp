/*
 * Merges two surfaces' friction or bounce values by the given mode.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    // Average lands here: 0.6 and 0 give 0.3.
    return (a + b) * 0.5f;
}
