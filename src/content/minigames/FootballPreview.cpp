#include "content/minigames/FootballPreview.h"

#include "content/common/GradientSky.h"
#include "content/minigames/Football.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace FootballPreview {
namespace {

void Build() {
    ApplyGradientSky({.ambientSky = Color(0.50f, 0.58f, 0.70f),
                      .ambientEquator = Color(0.46f, 0.47f, 0.48f),
                      .ambientGround = Color(0.30f, 0.28f, 0.25f),
                      .top = Color(0.26f, 0.50f, 0.85f),
                      .horizon = Color(0.74f, 0.83f, 0.92f),
                      .below = Color(0.74f, 0.83f, 0.92f),
                      .exponent = 0.5f,
                      .name = "Preview Sky"});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.45f, -0.78f, 0.42f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.color = Color(1.f, 0.95f, 0.86f);
        l.shadows = LightShadows::Hard;
        l.shadowStrength = 0.7f;
    });
    RenderSettings::current().sun = sun->GetComponent<Light>();
    Football::Build(GameObject::Create("Football"), Vector3::zero, 0.f, {.ownGround = true});
}

}  // namespace

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace FootballPreview
