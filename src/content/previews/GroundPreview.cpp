/*
 * Builds a small test valley in code to show terrain layers, lit sprites and a camera-facing
 * marker together. Height is the shared ground truth: the terrain samples it, Weights picks the
 * rock layer from it, and the faces, the marker and the camera stand on it. Height and Weights
 * take valley coordinates from 0 to kSize, while objects use world x, which is kSize / 2 less; z
 * is the same in both.
 */
#include "content/previews/GroundPreview.h"

// Sections: the valley; the faces and the marker; the camera and the light; Register.

#include <cmath>

#include "content/common/GradientSky.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture2D.h"

namespace GroundPreview {
namespace {

// ---- the valley ---------------------------------------------------------------------------------

enum Layer { kMeadow, kField, kRock, kBeach, kStreet, kLayers };

// The valley's side; its ground spans world x -80 to 80 and z 0 to 160.
constexpr float kSize = 160.f;

// Sums a ridge, gentle noise and a bowl for the pond. The ridge climbs from z 70 to 140, so at z
// 105 it has reached half its 14, that is 7. The bowl takes off 3 at (45, 45) and fades to nothing
// 18 away.
float Height(float x, float z) {
    const float ridge = 14.f * Mathf::SmoothStep(0.f, 1.f, (z - 70.f) / 70.f);
    const float roll = 2.5f * Mathf::PerlinNoise(x * 0.03f + 3.f, z * 0.03f);
    const float pond = std::hypot(x - 45.f, z - 45.f);
    return ridge + roll - 3.f * Mathf::Clamp01(1.f - pond / 18.f);
}

// Gives one layer the full weight, so the weights sum to 1. The order of the tests settles
// overlaps: (45, 30) is 15 from the pond's centre and would be beach, but the street test comes
// first and wins.
std::array<float, kLayers> Weights(float x, float z) {
    std::array<float, kLayers> w{};
    const float h = Height(x, z);
    if (std::fabs(z - 30.f) < 5.f) {
        w[kStreet] = 1.f;
        return w;
    }
    const float pond = std::hypot(x - 45.f, z - 45.f);
    if (pond < 20.f) {
        w[kBeach] = 1.f;
        return w;
    }
    if (h > 11.f) {
        w[kRock] = 1.f;
        return w;
    }
    const bool field = x > 85.f && z < 70.f;
    w[field ? kField : kMeadow] = 1.f;
    return w;
}

void Valley() {
    auto data = std::make_shared<TerrainData>();
    data->SetSize({kSize, kSize});
    constexpr int kSamples = 41;
    std::vector<float> h;
    // Dividing by kSamples - 1 puts samples on both edges: 41 samples make 40 cells of 4, the last
    // at exactly 160. Rows run along x, one after another in z.
    for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) h.push_back(Height(kSize * i / (kSamples - 1), kSize * j / (kSamples - 1)));
    data->SetHeights(kSamples, kSamples, h);
    // Listed in the order of the Layer enum, since Weights fills its array by those indices; a new
    // layer has to go into both at the same place.
    data->SetLayers({{"Meadow", Color(0.36f, 0.52f, 0.27f)},
                     {"Field", Color(0.70f, 0.60f, 0.30f)},
                     {"Rock", Color(0.45f, 0.43f, 0.42f)},
                     {"Beach", Color(0.80f, 0.72f, 0.52f)},
                     {"Street", Color(0.22f, 0.22f, 0.24f)}});
    // Each texel covers 2 by 2 and is judged at its centre, hence the 0.5: the first at 1, the
    // last at 159. The list holds kLayers numbers per texel, 80 × 80 × 5 = 32000 in all.
    constexpr int kTexels = 80;
    std::vector<float> w;
    for (int j = 0; j < kTexels; ++j) {
        for (int i = 0; i < kTexels; ++i) {
            const auto t = Weights(kSize * (i + 0.5f) / kTexels, kSize * (j + 0.5f) / kTexels);
            w.insert(w.end(), t.begin(), t.end());
        }
    }
    data->SetAlphamaps(kTexels, kTexels, w);
    auto ground = Material::Create("Mobile/Diffuse");
    ground->name = "Valley Ground";
    GameObject* go = GameObject::Create("Valley");
    // Shifts the ground so that world x = 0 runs down its middle; whatever asks Height about a
    // world place must add this half back.
    go->transform()->SetPosition({-kSize * 0.5f, 0, 0});
    go->AddComponent<Terrain>([&](Terrain& t) {
        t.material = ground;
        t.chunkCells = 20;
        t.SetTerrainData(data);
    });
    // A pond in the hollow.
    GameObject* water = Primitives::CreatePrimitive(PrimitiveType::Plane, "Pond");
    // The bowl's centre in world terms, x = 45 - 80 = -35. The surface lies at -0.9, and the
    // bowl's full depth of 3 takes the ground there below it.
    water->transform()->SetPosition({45.f - kSize * 0.5f, -0.9f, 45.f});
    water->transform()->SetLocalScale({2.4f, 1, 2.4f});
    auto blue = Material::Create("Standard");
    blue->SetColor(Color(0.25f, 0.45f, 0.7f));
    water->GetComponent<MeshRenderer>()->SetSharedMaterial(blue);
}

// ---- the faces and the marker ---------------------------------------------------------------------

std::shared_ptr<Texture2D> Paint(int w, int h, auto&& colourAt) {
    auto tex = std::make_shared<Texture2D>(w, h);
    // Keeps sampling at one edge from wrapping round to the opposite one.
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, colourAt((x + 0.5f) / w, (y + 0.5f) / h));
    tex->Apply();
    return tex;
}

// One sheet: an open eye, an angry eye, a smile, a flat mouth and an O; 32 pixels each.
struct Sheet {
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> eye, angryEye, smile, flat, oh;
};

// Paints the five pictures side by side into one texture and cuts a sprite from each. Within a
// cell x and y run from -0.5 to 0.5 about its centre, y upwards: pixel column 40 has u = 0.253, so
// it falls in cell 1 with x = -0.234.
Sheet MakeSheet() {
    Sheet s;
    s.texture = Paint(160, 32, [](float u, float v) {
        const int cell = static_cast<int>(u * 5);
        const float x = u * 5 - cell - 0.5f, y = v - 0.5f;
        const float r = std::hypot(x, y);
        switch (cell) {
            case 0:
            case 1: {
                if (r > 0.45f) return Color(0, 0, 0, 0);
                // The cut slopes down towards +x: at x = -0.3 it starts at y 0.3, at x = 0.3
                // already at -0.06. On the left eye that is the side by the nose; the right eye
                // gets there by flipping.
                if (cell == 1 && y > 0.12f - x * 0.6f) return Color(0, 0, 0, 0);  // a frown's lid
                return r < 0.2f ? Color(0.08f, 0.06f, 0.05f) : Color::white;
            }
            // A ring of radius 0.32 of which the part below -0.05 is kept, leaving the upturned
            // lower arc.
            case 2: return std::fabs(r - 0.32f) < 0.07f && y < -0.05f ? Color(0.55f, 0.1f, 0.12f) : Color(0, 0, 0, 0);
            case 3: return std::fabs(y) < 0.06f && std::fabs(x) < 0.32f ? Color(0.55f, 0.1f, 0.12f) : Color(0, 0, 0, 0);
            default: return std::fabs(r - 0.22f) < 0.07f ? Color(0.55f, 0.1f, 0.12f) : Color(0, 0, 0, 0);
        }
    });
    // Eyes a fifth of a metre across, mouths a little wider.
    auto cut = [&](int i) {
        // The fourth number is pixels per unit, so a 32-pixel cell is 32 / 160 = 0.2 wide for an
        // eye and 32 / 120 = 0.27 for a mouth, before the parents' scale.
        return Sprite::Create(s.texture, Rect(i * 32.f, 0, 32, 32), {0.5f, 0.5f}, i < 2 ? 160.f : 120.f);
    };
    s.eye = cut(0);
    s.angryEye = cut(1);
    s.smile = cut(2);
    s.flat = cut(3);
    s.oh = cut(4);
    return s;
}

// Squints both eyes shut for a tenth of a second every few seconds, out of step per face.
class Blink final : public Behaviour {
public:
    std::vector<Ref<Transform>> eyes;
    float period = 2.5f;
    float offset = 0.f;

protected:
    void Update() override {
        // Runs from 0 up to period and starts over; the eyes are shut for the first 0.12 s of each
        // round. With an offset of 0.8 and a period of 2.5, the first full blink begins at 1.7 s.
        const float t = Mathf::Repeat(Time::time() + offset, period);
        const float squash = t < 0.12f ? 0.1f : 1.f;
        // The references are tested each frame, so an eye that has been destroyed is passed over.
        for (const Ref<Transform>& e : eyes)
            if (e) e->SetLocalScale({1, squash, 1});
    }
};

// Builds a figure from a capsule, a sphere and three sprites. The sprites are children of the head
// and move with it; the body is a separate object.
void Face(const Sheet& /*sheet*/, Vector3 at, Color skin, const std::shared_ptr<Sprite>& eye,
          const std::shared_ptr<Sprite>& mouth, float blinkOffset) {
    // Replaces the caller's y, so only x and z choose the place. World x is turned back into
    // valley x for Height, and the head's centre ends up 1.65 above the ground.
    at.y = Height(at.x + kSize * 0.5f, at.z) + 1.65f;
    GameObject* body = Primitives::CreatePrimitive(PrimitiveType::Capsule, "Body");
    body->transform()->SetPosition(at - Vector3(0, 0.95f, 0));
    body->transform()->SetLocalScale({0.55f, 0.6f, 0.4f});
    auto shirt = Material::Create("Standard");
    // Shuffles and darkens the skin's channels so that each figure gets its own shirt: skin (0.93,
    // 0.76, 0.62) gives (0.62, 0.558, 0.608).
    shirt->SetColor(Color(skin.b, skin.r * 0.6f, skin.g * 0.8f));
    body->GetComponent<MeshRenderer>()->SetSharedMaterial(shirt);
    GameObject* head = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Head");
    head->transform()->SetPosition(at);
    head->transform()->SetLocalScale({0.6f, 0.7f, 0.6f});
    auto m = Material::Create("Standard");
    m->SetColor(skin);
    head->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    std::vector<Ref<Transform>> eyes;
    auto part = [&](const char* name, Vector3 local, const std::shared_ptr<Sprite>& sprite, bool flip) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(head->transform(), false);
        // Measured in the head's scaled space, where z -0.47 comes out 0.6 × 0.47 = 0.28 in front
        // of the head's centre.
        go->transform()->SetLocalPosition(local);
        // Makes up for the head being taller than it is wide: 1 / 0.7 × 0.6 = 0.857, which times
        // the head's 0.7 is 0.6, the same as across.
        go->transform()->SetLocalScale({1.f / 0.6f * 0.6f, 1.f / 0.7f * 0.6f, 1.f});
        go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = sprite;
            r.flipX = flip;
            r.lit = true;
        });
        return go;
    };
    // On the face's front (towards -z), just off the sphere.
    eyes.emplace_back(part("Eye L", {-0.17f, 0.1f, -0.47f}, eye, false)->transform());
    // Flipped, so an eye drawn lopsided mirrors its partner across the nose.
    eyes.emplace_back(part("Eye R", {0.17f, 0.1f, -0.47f}, eye, true)->transform());
    part("Mouth", {0, -0.18f, -0.46f}, mouth, false);
    // Added once both eyes exist, since the list is copied into the component here.
    head->AddComponent<Blink>([&](Blink& b) {
        b.eyes = eyes;
        b.offset = blinkOffset;
    });
}

// Paints an arrow and hangs it over the ground beyond the street, turned to the camera but kept
// upright.
void Marker() {
    auto tex = Paint(32, 48, [](float u, float v) {
        const float x = std::fabs(u - 0.5f);
        // A downward arrow: a bar on a triangle.
        const bool bar = v > 0.45f && x < 0.14f;
        // The half width grows with v from a point at the bottom edge to 0.47 at v = 0.45, where
        // the bar of half width 0.14 takes over.
        const bool head = v <= 0.45f && x < v * 1.05f;
        return bar || head ? Color(1.f, 0.8f, 0.15f) : Color(0, 0, 0, 0);
    });
    GameObject* go = GameObject::Create("Marker");
    go->transform()->SetPosition({12.f, Height(12.f + kSize * 0.5f, 40.f) + 2.f, 40.f});
    go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        // The pivot is the middle of the bottom edge, so the arrow's tip sits at the object's
        // position, 2 above the ground. At 12 pixels per unit it stands 48 / 12 = 4 tall.
        r.sprite = Sprite::Create(tex, Rect(0, 0, 32, 48), {0.5f, 0.f}, 12.f);
        r.facing = SpriteFacing::CameraUpright;
    });
}

// ---- the camera and the light -------------------------------------------------------------------

void CameraAndLight() {
    ApplyGradientSky({.ambientSky = Color(0.55f, 0.6f, 0.7f),
                      .ambientEquator = Color(0.45f, 0.45f, 0.45f),
                      .ambientGround = Color(0.3f, 0.28f, 0.25f),
                      .top = Color(0.3f, 0.52f, 0.85f),
                      .horizon = Color(0.78f, 0.85f, 0.92f)});
    GameObject* sun = GameObject::Create("Sun");
    // Shines down and towards +z, the way the camera looks, so it falls on the front of the faces,
    // which is their -z side.
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.4f, -0.75f, 0.5f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.color = Color(1.f, 0.96f, 0.88f);
        l.shadows = LightShadows::Hard;
    });
    RenderSettings::current().sun = sun->GetComponent<Light>();
    GameObject* cam = GameObject::Create("Preview Camera");
    // World x 0 is valley x 80, hence kSize / 2 in the call. The camera stands 4.5 over the ground
    // just ahead of it and tilts down 16 degrees, with the faces 6 in front.
    cam->transform()->SetPosition({0, Height(kSize * 0.5f, 4.f) + 4.5f, 3.f});
    cam->transform()->SetEulerAngles({16.f, 0, 0});
    cam->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::Skybox;
        // Reaches well past the valley's far edge at z 160.
        c.farClipPlane = 400.f;
    });
}

}  // namespace

void Build() {
    CameraAndLight();
    Valley();
    // The three faces share this one sheet; their sprites hold on to the texture after the local
    // goes.
    const Sheet sheet = MakeSheet();
    // Three people standing by the street, on the ground the terrain says is there.
    Face(sheet, {-1.4f, 3.4f, 9.f}, Color(0.93f, 0.76f, 0.62f), sheet.eye, sheet.smile, 0.f);
    // The last number staggers the blinks: offsets 0, 0.8 and 1.6 in a period of 2.5 keep the
    // three from shutting their eyes together.
    Face(sheet, {0.f, 3.4f, 9.f}, Color(0.62f, 0.45f, 0.32f), sheet.eye, sheet.oh, 0.8f);
    Face(sheet, {1.4f, 3.4f, 9.f}, Color(0.55f, 0.72f, 0.5f), sheet.angryEye, sheet.flat, 1.6f);
    Marker();
}

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, [] { Build(); }); }

}  // namespace GroundPreview
