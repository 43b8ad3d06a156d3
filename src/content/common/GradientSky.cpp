#include "content/common/GradientSky.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

std::shared_ptr<Material> ApplyGradientSky(const GradientSkyLook& look) {
    RenderSettings& rs = RenderSettings::current();
    rs.ambientMode = AmbientMode::Trilight;
    rs.ambientSkyColor = look.ambientSky;
    rs.ambientEquatorColor = look.ambientEquator;
    rs.ambientGroundColor = look.ambientGround;
    auto sky = Material::Create("Skybox/Gradient");
    if (!look.name.empty()) sky->name = look.name;
    sky->SetColor("_Tint", look.top);
    sky->SetColor("_HorizonColor", look.horizon);
    if (look.below) sky->SetColor("_GroundColor", *look.below);
    if (look.exponent) sky->SetFloat("_Exponent", *look.exponent);
    rs.skybox = sky;
    return sky;
}
