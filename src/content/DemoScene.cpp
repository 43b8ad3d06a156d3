/*
 * Builds the demo field from code: sky and fog, sun, camera, solid shapes, then three effects
 * (sparks, a ring line and an orbiting ball with a trail). Build calls one helper for each part,
 * and the helpers share only the palette and the small factories Lit and Shape. Once built, the
 * ball is moved by its DemoOrbit component. UiTestCanvas calls the same Build as the backdrop for
 * its HUD, so changes to the camera or the shapes show there too.
 */
#include "content/DemoScene.h"

#include <cmath>
#include <memory>

#include "content/DemoOrbit.h"
#include "content/common/GradientSky.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TrailRenderer.h"

namespace DemoScene {
namespace {

// The palette: a clear late-morning sky fading to a pale horizon that the fog shares, so far
// ground melts into the sky.
constexpr Color kSkyTop{0.24f, 0.50f, 0.86f, 1.f};
constexpr Color kHorizon{0.70f, 0.81f, 0.92f, 1.f};
constexpr Color kGrass{0.42f, 0.62f, 0.32f, 1.f};
constexpr Color kBoxRed{0.86f, 0.10f, 0.08f, 1.f};

// Calls Material::Create each time rather than sharing one material, so a caller can go on to set
// a texture, a shininess or an emission colour for its own object.
std::shared_ptr<Material> Lit(Color c, const char* shader = "Standard") {
    auto m = Material::Create(shader);
    m->SetColor(c);
    return m;
}

// Soft mottled grass: value noise around 1, so the material colour stays the average.
std::shared_ptr<Texture2D> GrassTexture() {
    constexpr int kSize = 64;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = "Grass";
    tex->filterMode = FilterMode::Trilinear;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A coarse and a fine layer of noise. The weights 0.6 and 0.4 add up to 1, so n keeps
            // the range of a single layer. Across 64 pixels the coarse layer covers 9.6 noise
            // units and the fine one 32; the offsets 7 and 3 make the two layers sample different
            // places.
            const float n = Mathf::PerlinNoise(x * 0.15f, y * 0.15f) * 0.6f +
                            Mathf::PerlinNoise(x * 0.5f + 7.f, y * 0.5f + 3.f) * 0.4f;
            // Squeezes the noise into a narrow band of brightness: n of 0 gives 0.84, 0.5 gives
            // 0.92 and 1 gives 1.0. The next line tints it slightly, with a little more green and
            // a little less blue.
            const float v = 0.92f + (n - 0.5f) * 0.16f;
            tex->SetPixel(x, y, Color(v, v * 1.01f, v * 0.98f, 1.f));
        }
    }
    tex->Apply();
    return tex;
}

void Atmosphere() {
    RenderSettings& rs = RenderSettings::current();
    ApplyGradientSky({.ambientSky = Color(0.46f, 0.55f, 0.68f),
                      .ambientEquator = Color(0.40f, 0.42f, 0.44f),
                      .ambientGround = Color(0.24f, 0.22f, 0.19f),
                      .top = kSkyTop,
                      .horizon = kHorizon,
                      .below = Color(0.55f, 0.62f, 0.66f),
                      .exponent = 0.55f,
                      .name = "Sky"});
    rs.fog = true;
    rs.fogColor = kHorizon;
    rs.fogMode = FogMode::ExponentialSquared;
    // With the usual squared-exponential formula, exp(-(density * distance)^2), a surface 28 m
    // away keeps about 78% of its own colour and one 100 m away about 4%. Raising the density
    // pulls the far blocks into the haze quickly, because the distance is squared.
    rs.fogDensity = 0.018f;
}

void Sun() {
    // From the upper left behind the camera: the box's front face is in the light, its right
    // face in shade.
    AddSun({.direction = Vector3(0.62f, -0.62f, 0.48f), .color = Color(1.f, 0.95f, 0.86f), .shadowStrength = 0.75f,
            .name = kSunName});
}

void Camera_() {
    GameObject* cam = GameObject::Create(kCameraName);
    // UiTestCanvas finds the camera by this tag when it turns its name tag, so the tag matters
    // beyond this scene.
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({3.6f, 3.1f, -8.2f});
    // Has to follow SetPosition, since the direction is worked out from where the camera stands.
    // The target is the centre of the red box.
    cam->transform()->LookAt(Vector3(0.f, 0.75f, 0.f));
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 300.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.backgroundColor = kHorizon;
    });
}

// Takes the position of the shape's centre, not of its base, so a shape standing on the ground
// needs half its height as y: the red box is 1.5 tall and sits at 0.75.
GameObject* Shape(PrimitiveType type, const char* name, Vector3 pos, Vector3 scale,
                  std::shared_ptr<Material> mat) {
    GameObject* go = Primitives::CreatePrimitive(type, name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    // Relies on CreatePrimitive having added a MeshRenderer, as the result is used without a test.
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return go;
}

void Shapes() {
    auto grass = Lit(kGrass);
    grass->SetMainTexture(GrassTexture());
    grass->SetMainTextureScale({40.f, 40.f});
    Shape(PrimitiveType::Plane, kGroundName, Vector3::zero, {40.f, 1.f, 40.f}, grass);

    Shape(PrimitiveType::Cube, kBoxName, {0.f, 0.75f, 0.f}, {1.5f, 1.5f, 1.5f}, Lit(kBoxRed));

    auto blue = Lit(Color(0.16f, 0.36f, 0.85f), "Mobile/Bumped Specular");
    blue->SetFloat("_Shininess", 0.35f);
    Shape(PrimitiveType::Sphere, "Blue Sphere", {-3.2f, 0.7f, 1.8f}, {1.4f, 1.4f, 1.4f}, blue);
    Shape(PrimitiveType::Capsule, "Yellow Capsule", {3.4f, 1.f, 3.4f}, Vector3::one,
          Lit(Color(0.95f, 0.78f, 0.18f)));
    Shape(PrimitiveType::Cylinder, "White Pillar", {-1.6f, 1.5f, 5.5f}, {0.9f, 1.5f, 0.9f},
          Lit(Color(0.92f, 0.92f, 0.9f)));
    Shape(PrimitiveType::Cone, "Orange Cone", {2.4f, 0.5f, -2.2f}, {0.9f, 1.f, 0.9f},
          Lit(Color(1.f, 0.5f, 0.12f)));
    // A row of far boxes fading into the fog gives the field depth.
    for (int i = 0; i < 6; ++i) {
        // The six blocks run from x -14 to 16 in steps of 6. Their distance alternates between z
        // 28 and 34 and their heights repeat 3, 4, 5, which breaks up the row.
        const float x = -14.f + i * 6.f;
        Shape(PrimitiveType::Cube, "Far Block", {x, 1.5f, 28.f + (i % 2) * 6.f}, {3.f, 3.f + i % 3, 3.f},
              Lit(Color(0.75f, 0.72f, 0.68f)));
    }
}

// Warm sparks thrown up in bursts from the ground left of the box.
void Sparks() {
    GameObject* go = GameObject::Create("Sparks");
    go->transform()->SetPosition({-4.6f, 0.2f, -0.6f});
    // Turns the object's forward axis straight up, so the cone of sparks opens skyward. The second
    // vector has to be something other than up, because a hint parallel to the view direction
    // would leave the roll undefined.
    go->transform()->SetRotation(Quaternion::LookRotation(Vector3::up, Vector3::forward));
    go->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.duration = 1.6f;
        p.loop = true;
        p.rateOverTime = 6.f;
        // One burst of 40 at the start of each 1.6 second loop, on top of the steady 6 a second,
        // comes to about 50 sparks a loop.
        p.bursts = {{0.f, 40}};
        p.startLifetime = {0.9f, 1.6f};
        p.startSpeed = {2.5f, 4.5f};
        p.startSize = {0.12f, 0.22f};
        p.startColor = Color(1.f, 0.5f, 0.14f, 1.f);
        p.gravityModifier = 0.45f;
        p.shapeAngle = 28.f;
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        // A fixed seed repeats the same random draws from run to run, which suits a scene whose
        // frames are compared by tests.
        p.randomSeed = 7;
        auto glow = Material::Create("Particles/Additive");
        // Borrows only the texture of the default particle material. The additive blending is set
        // on a material of its own, so the default one is left as it was.
        glow->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        p.SetSharedMaterial(glow);
    });
}

// A thin glowing ring laid on the grass round the box.
void Ring() {
    GameObject* go = GameObject::Create("Ring");
    go->AddComponent<LineRenderer>([](LineRenderer& l) {
        constexpr int kPoints = 48;
        std::vector<Vector3> pts;
        // 48 points at steps of 7.5 degrees. The last one stands at 352.5 degrees and does not
        // repeat the first; the loop setting below draws the closing segment.
        for (int i = 0; i < kPoints; ++i) {
            const float a = 2.f * Mathf::PI * i / kPoints;
            // The height of 0.03 lifts the line off the ground plane at 0, so the two do not fight
            // for the same depth.
            pts.push_back({std::sin(a) * 2.3f, 0.03f, std::cos(a) * 2.3f});
        }
        l.SetPositions(std::move(pts));
        l.loop = true;
        l.startWidth = l.endWidth = 0.07f;
        l.startColor = Color(0.35f, 0.95f, 1.f, 0.95f);
        l.endColor = Color(0.75f, 0.5f, 1.f, 0.95f);
    });
}

// A small bright ball circling the blue sphere, drawing a fading ribbon behind it.
void Comet() {
    GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Comet");
    go->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
    auto bright = Lit(Color(1.f, 0.9f, 0.95f));
    bright->SetColor("_EmissionColor", Color(0.6f, 0.35f, 0.5f));
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(bright);
    go->AddComponent<DemoOrbit>([](DemoOrbit& o) {
        // The same x and z as the Blue Sphere in Shapes, so the two have to be moved together.
        // With the default bob of 0.3 the ball's centre moves between heights 1.6 and 2.2.
        o.centre = {-3.2f, 1.9f, 1.8f};
        o.radius = 1.5f;
        o.degreesPerSecond = 150.f;
        o.angle = 200.f;
    });
    go->AddComponent<TrailRenderer>([](TrailRenderer& t) {
        // At 150 degrees a second, 0.9 seconds of trail covers 135 degrees, so the ribbon fades
        // out well before it meets the ball again.
        t.time = 0.9f;
        t.startWidth = 0.22f;
        t.endWidth = 0.f;
        t.minVertexDistance = 0.05f;
        t.startColor = Color(1.f, 0.55f, 0.85f, 0.9f);
        t.endColor = Color(0.5f, 0.3f, 1.f, 0.f);
    });
}

}  // namespace

void Build() {
    Atmosphere();
    Sun();
    Camera_();
    Shapes();
    Sparks();
    Ring();
    Comet();
}

// Passes Build as a pointer; the objects are created when SceneManager runs it, not here.
void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace DemoScene
