#include "content/GraphicsQuality.h"

#include "engine/render/QualitySettings.h"

namespace GraphicsQuality {

void Register() {
    // name, LOD bias, shadows, shadow reach (m), point lights per surface, render scale
    QualitySettings::SetLevels({
        {"Fastest", 0.3f, ShadowQuality::Disable, 0.f, 0, 0.5f},
        {"Fast", 0.4f, ShadowQuality::Disable, 0.f, 1, 0.75f},
        {"Simple", 0.7f, ShadowQuality::Disable, 0.f, 2, 1.f},
        {"Good", 1.f, ShadowQuality::HardOnly, 40.f, 2, 1.f},
        {"Beautiful", 1.5f, ShadowQuality::HardOnly, 70.f, 4, 1.f},
        {"Lowest", 0.3f, ShadowQuality::Disable, 0.f, 0, 0.5f},
        {"Low", 0.5f, ShadowQuality::Disable, 0.f, 1, 0.75f},
        {"Medium", 1.f, ShadowQuality::HardOnly, 40.f, 2, 1.f},
        {"High", 1.5f, ShadowQuality::HardOnly, 60.f, 4, 1.f},
        {"Ultra", 2.f, ShadowQuality::HardOnly, 80.f, 4, 1.f},
    });
    QualitySettings::SetQualityLevel(kDefaultLevel);
}

}  // namespace GraphicsQuality
