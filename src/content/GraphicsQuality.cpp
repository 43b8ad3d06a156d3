#include "content/GraphicsQuality.h"

#include "engine/render/QualitySettings.h"

namespace GraphicsQuality {

void Register() {
    // The menu's four buttons pick levels 6 to 9 (5 only by an unknown id). Up the table each
    // level keeps smaller things on screen (level-of-detail bias), throws shadows farther
    // when the player turns them on (the menu's switch sets them hard or off over the level's
    // own), lights each surface with more street lamps and headlights, smooths edges, and
    // keeps more of the smoke, flames and sparks. The world's draw distances step up with
    // the same choice (the culling presets of the player's camera).
    //
    // name, LOD bias, shadows, shadow reach (m), point lights per surface, render scale,
    // multisamples, display sync, share of particle emission
    QualitySettings::SetLevels({
        {"Fastest", 0.3f, ShadowQuality::Disable, 0.f, 0, 0.5f, 0, 1, 0.35f},
        {"Fast", 0.4f, ShadowQuality::Disable, 0.f, 1, 0.75f, 0, 1, 0.5f},
        {"Simple", 0.7f, ShadowQuality::Disable, 0.f, 2, 1.f, 2, 1, 0.75f},
        {"Good", 1.f, ShadowQuality::HardOnly, 40.f, 2, 1.f, 4, 1, 1.f},
        {"Beautiful", 1.5f, ShadowQuality::HardOnly, 70.f, 4, 1.f, 4, 1, 1.f},
        {"Lowest", 0.3f, ShadowQuality::Disable, 20.f, 0, 0.5f, 0, 1, 0.35f},
        {"Low", 0.5f, ShadowQuality::Disable, 30.f, 1, 0.75f, 0, 1, 0.6f},
        {"Medium", 1.f, ShadowQuality::HardOnly, 45.f, 2, 1.f, 4, 1, 1.f},
        {"High", 1.5f, ShadowQuality::HardOnly, 65.f, 4, 1.f, 4, 1, 1.f},
        {"Ultra", 2.f, ShadowQuality::HardOnly, 90.f, 4, 1.f, 8, 1, 1.f},
    });
    QualitySettings::SetQualityLevel(kDefaultLevel);
}

}  // namespace GraphicsQuality
