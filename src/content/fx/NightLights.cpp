/*
 * Fades the town's halos, lamps and lit windows together from a single level kept per engine
 * context. LevelAt turns an hour into that level, and Apply pushes it to whatever came in through
 * Place, GlowMaterial and AddWindowMaterial. Apply skips a level that has not moved, so those
 * three also give new entries the current level themselves. GlowSprites draws the halos as
 * camera-facing quads in one mesh.
 */
#include "content/fx/NightLights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraQuads.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {

// Entries of lights and full with the same index belong together, so both lists must grow and
// shrink in step. Windows are held weakly, so the list does not keep the facade materials alive.
struct State {
    std::shared_ptr<Material> glow;
    std::vector<std::weak_ptr<Material>> windows;
    std::vector<Ref<Light>> lights;
    std::vector<float> full;  // each light's intensity at full night
    float level = 0.f;
};
ContextLocal<State> gState;

// Windows glow warm; the emission maps carry which panes are lit.
const Color kWindowGlow{1.f, 0.9f, 0.7f, 1.f};

void SetLight(Light& l, float full, float level) {
    l.intensity = full * level;
    l.SetEnabled(level > 0.01f);
}

}  // namespace

void GlowSprites::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    if (glows.empty()) return;
    CameraQuads quads(camera, glows.size());
    for (const Glow& g : glows) quads.Add(g.position, g.size * 0.5f, g.color);
    Mesh& mesh = TransientMesh(viewIndex);
    quads.MoveInto(mesh);
    // Glow positions are already in world space, hence the identity matrix; the holder's transform
    // does not move the halos.
    EmitMesh(mesh, Matrix4x4::identity, camera, out);
}

bool GlowSprites::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (glows.empty()) return false;
    toWorld = Matrix4x4::identity;
    // Eight floats (3 + 4 + 1) leave no padding, so the memcmp below compares only real values; a
    // new field in Glow stops the build here.
    static_assert(sizeof(Glow) == 8 * sizeof(float), "glows compared as plain floats");
    if (boxGlows_.size() == glows.size() &&
        std::memcmp(boxGlows_.data(), glows.data(), glows.size() * sizeof(Glow)) == 0) {
        local = box_;
        return true;
    }
    Vector3 lo = glows[0].position, hi = lo;
    float size = 0;
    for (const Glow& g : glows) {
        lo = Vector3::Min(lo, g.position);
        hi = Vector3::Max(hi, g.position);
        size = std::max(size, g.size);
    }
    local.SetMinMax(lo, hi);
    // The box so far spans only the centres, so it is grown by the widest halo.
    local.Expand(size);
    boxGlows_ = glows;
    box_ = local;
    return true;
}

namespace NightLights {

float LevelAt(float hour) {
    hour = Mathf::Repeat(hour, 24.f);
    // Lights come on from a quarter past six as the sun sets and go off after sunrise.
    const float dusk = Mathf::InverseLerp(18.25f, 19.6f, hour);
    const float dawn = 1.f - Mathf::InverseLerp(5.4f, 6.6f, hour);
    // Both curves are 0 at noon and 1 at midnight, so changing over at 12 makes no jump. Hour 19
    // gives a dusk of about 0.56, which the smoothing below turns into 0.58.
    const float t = hour >= 12.f ? dusk : dawn;
    return t * t * (3.f - 2.f * t);
}

std::shared_ptr<Material> GlowMaterial() {
    State& s = gState.get();
    if (!s.glow) {
        s.glow = Material::Create("Particles/Additive");
        s.glow->name = "Lamp Glow";
        s.glow->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        s.glow->SetColor(Color(1.f, 1.f, 1.f, s.level));
    }
    return s.glow;
}

void AddWindowMaterial(std::shared_ptr<Material> m) {
    if (!m) return;
    State& s = gState.get();
    m->SetColor("_EmissionColor", kWindowGlow * s.level);
    s.windows.push_back(m);
}

void Place(Transform* parent, const std::vector<NightLight>& lights) {
    if (lights.empty()) return;
    State& s = gState.get();
    GameObject* holder = GameObject::Create("Night Lights");
    holder->transform()->SetParent(parent, false);
    std::vector<GlowSprites::Glow> glows;
    for (const NightLight& n : lights) {
        if (n.glowSize > 0) glows.push_back({n.position, n.color, n.glowSize});
        if (n.range <= 0) continue;
        GameObject* go = GameObject::Create("Lamp Light");
        go->transform()->SetParent(holder->transform(), false);
        go->transform()->SetPosition(n.position);
        Light* l = go->AddComponent<Light>([&](Light& light) {
            light.type = LightType::Point;
            light.color = n.color;
            light.range = n.range;
        });
        SetLight(*l, n.intensity, s.level);
        s.lights.emplace_back(l);
        s.full.push_back(n.intensity);
    }
    if (!glows.empty()) {
        holder->AddComponent<GlowSprites>([&](GlowSprites& g) {
            g.glows = std::move(glows);
            g.SetSharedMaterial(GlowMaterial());
        });
    }
}

void Apply(float level) {
    level = Mathf::Clamp01(level);
    State& s = gState.get();
    // Compared with the last level applied, so slow changes add up until they pass 0.001: after
    // 0.5, 0.5004 is skipped and 0.5012 goes through.
    if (std::fabs(level - s.level) < 1e-3f) return;
    s.level = level;
    if (s.glow) s.glow->SetColor(Color(1.f, 1.f, 1.f, level));
    // Expired entries must go first, as the next loop uses lock() without a null check.
    std::erase_if(s.windows, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    for (const auto& w : s.windows) w.lock()->SetColor("_EmissionColor", kWindowGlow * level);
    // Lights of unloaded sub-scenes drop out of the list.
    std::size_t keep = 0;
    // Survivors move down in both lists at once: with the second of three lights gone, the third
    // and its full intensity land at index 1.
    for (std::size_t i = 0; i < s.lights.size(); ++i) {
        Light* l = s.lights[i].get();
        if (!l) continue;
        SetLight(*l, s.full[i], level);
        s.lights[keep] = s.lights[i];
        s.full[keep] = s.full[i];
        ++keep;
    }
    s.lights.resize(keep);
    s.full.resize(keep);
}

float CurrentLevel() { return gState.get().level; }

}  // namespace NightLights
