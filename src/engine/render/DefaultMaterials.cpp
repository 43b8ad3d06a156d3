/*
 * Supplies fallback materials for particles, lines and sprites, building each on first request and
 * keeping it in gDefaults. Later calls return the same shared object, so a change made through one
 * caller's pointer shows for the others.
 */
#include "engine/render/DefaultMaterials.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace {

struct Defaults {
    std::shared_ptr<Material> particle, line, sprite, litSprite;
};
ContextLocal<Defaults> gDefaults;

std::shared_ptr<Texture2D> SoftDot() {
    constexpr int kSize = 32;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = "Soft Dot";
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples at texel centres, scaled to -1..1: x = 0 gives -0.96875 and x = 15 gives
            // -0.03125, which keeps the dot symmetric.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.f - d, 0.f, 1.f);
            // Smoothstep on the alpha softens both centre and rim: at distance 0.75, a is 0.25 and
            // the alpha about 0.156. Corners lie beyond 1 and clamp to zero.
            tex->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
    }
    tex->Apply();
    return tex;
}

}  // namespace

std::shared_ptr<Material> DefaultMaterials::Particle() {
    auto& m = gDefaults.get().particle;
    if (!m) {
        m = Material::Create("Particles/Alpha Blended");
        m->name = "Default Particle";
        m->SetMainTexture(SoftDot());
    }
    return m;
}

std::shared_ptr<Material> DefaultMaterials::Line() {
    auto& m = gDefaults.get().line;
    if (!m) {
        m = Material::Create("Particles/Alpha Blended");
        m->name = "Default Line";
    }
    return m;
}

std::shared_ptr<Material> DefaultMaterials::Sprite(bool lit) {
    // A reference to the chosen slot, so the assignment below fills the cache, and lit and unlit
    // sprites keep separate materials.
    auto& m = lit ? gDefaults.get().litSprite : gDefaults.get().sprite;
    if (!m) {
        m = Material::Create(lit ? "Sprites/Diffuse" : "Sprites/Default");
        m->name = lit ? "Default Lit Sprite" : "Default Sprite";
    }
    return m;
}
