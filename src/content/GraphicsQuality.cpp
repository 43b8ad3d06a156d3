#include "content/GraphicsQuality.h"

#include "engine/render/QualitySettings.h"

namespace GraphicsQuality {

void Register() {
    // name, LOD bias, shadows, shadow reach (m), point lights per surface, render scale, multisamples
    // (off on the lowest levels: a phone that needs them has no fill rate to spare)
    QualitySettings::SetLevels({
        {"Fastest", 0.3f, ShadowQuality::Disable, 0.f, 0, 0.5f, 0},
        {"Fast", 0.4f, ShadowQuality::Disable, 0.f, 1, 0.75f, 0},
        {"Simple", 0.7f, ShadowQuality::Disable, 0.f, 2, 1.f, 2},
        {"Good", 1.f, ShadowQuality::HardOnly, 40.f, 2, 1.f, 4},
        {"Beautiful", 1.5f, ShadowQuality::HardOnly, 70.f, 4, 1.f, 4},
        {"Lowest", 0.3f, ShadowQuality::Disable, 0.f, 0, 0.5f, 0},
        {"Low", 0.5f, ShadowQuality::Disable, 0.f, 1, 0.75f, 0},
        {"Medium", 1.f, ShadowQuality::HardOnly, 40.f, 2, 1.f, 4},
        {"High", 1.5f, ShadowQuality::HardOnly, 60.f, 4, 1.f, 4},
        {"Ultra", 2.f, ShadowQuality::HardOnly, 80.f, 4, 1.f, 4},
    });
    QualitySettings::SetQualityLevel(kDefaultLevel);
}

}  // namespace GraphicsQuality
