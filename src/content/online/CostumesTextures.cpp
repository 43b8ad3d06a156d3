#include "content/online/Costumes.h"

// Sections: pattern helpers; skins; cloths; item pictures.
// Body textures repeat: across (u) once round a limb or the trunk, along (v) once a metre,
// so stripes across v run round the body and a cell of a check is the same height anywhere.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace Costumes {

const std::array<const char*, kSkins> kSkinNames = {"Fair", "Tan", "Olive", "Brown", "Deep"};
const std::array<const char*, kClothes> kClothNames = {
    "Tracksuit",    "Black",       "Red Stripes", "Blue Gingham", "Blue Denim", "Clown Checks",
    "Hot Pink",     "Navy",        "Pinstripe",   "Black Denim",  "Lumberjack", "Camo"};

namespace {

// A steady grain from the pixel's place (the same texture every run, whatever the seed).
float Grain(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.f;  // 0..1
}

Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, 1.f); }

std::shared_ptr<Texture2D> Draw(const char* name, int size, const std::function<Color(int, int, int)>& at) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->name = name;
    t->wrapMode = TextureWrapMode::Repeat;
    std::vector<Color> px(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) px[static_cast<std::size_t>(y * size + x)] = at(x, y, size);
    }
    t->SetPixels(px);
    t->Apply();
    return t;
}

// A woven plain colour: a faint cross grain so a flat shirt does not read as plastic.
Color Weave(Color c, int x, int y) {
    const float thread = ((x + y) % 2 == 0) ? 1.02f : 0.97f;
    return Shade(c, thread * (0.95f + 0.07f * Grain(x, y, 7u)));
}

std::shared_ptr<Texture2D> Plain(const char* name, Color c) {
    return Draw(name, 64, [c](int x, int y, int) { return Weave(c, x, y); });
}

// Bands round the body: `bands` pairs per metre.
std::shared_ptr<Texture2D> Stripes(const char* name, Color a, Color b, int bands, bool across) {
    return Draw(name, 128, [=](int x, int y, int n) {
        const int k = across ? y : x;
        const bool first = (k * bands * 2 / n) % 2 == 0;
        return Weave(first ? a : b, x, y);
    });
}

// Two colours woven over each other: where both threads are dark the cell is darkest.
std::shared_ptr<Texture2D> Check(const char* name, Color base, Color line, int cells, float mix) {
    return Draw(name, 128, [=](int x, int y, int n) {
        const bool cx = (x * cells * 2 / n) % 2 == 0, cy = (y * cells * 2 / n) % 2 == 0;
        const float k = (cx ? mix : 0.f) + (cy ? mix : 0.f);
        return Weave(Color::Lerp(base, line, std::min(1.f, k)), x, y);
    });
}

// Twill: diagonal ribs, indigo threads over pale ones, and faded wear.
std::shared_ptr<Texture2D> Denim(const char* name, Color indigo) {
    return Draw(name, 128, [=](int x, int y, int n) {
        const bool rib = ((x + y * 2) / 2) % 3 != 0;
        const float fade = 0.85f + 0.2f * std::sin(static_cast<float>(y) / n * 6.283f * 2.f) * Grain(x / 8, y / 8, 3u);
        Color c = rib ? indigo : Color::Lerp(indigo, Color(0.85f, 0.88f, 0.95f), 0.45f);
        return Shade(c, fade * (0.9f + 0.15f * Grain(x, y, 11u)));
    });
}

// Blotches of three greens and a brown over a khaki ground.
std::shared_ptr<Texture2D> Camo(const char* name) {
    const Color ground(0.52f, 0.5f, 0.34f), a(0.3f, 0.38f, 0.2f), b(0.2f, 0.24f, 0.14f), c(0.4f, 0.3f, 0.2f);
    return Draw(name, 128, [=](int x, int y, int n) {
        const float u = static_cast<float>(x) / n * 4.f, v = static_cast<float>(y) / n * 4.f;
        // Sums of waves that repeat with the texture, so the seam does not show.
        auto field = [](float u, float v, float p) {
            return std::sin(6.283f * (u / 4.f) * 2.f + p) + std::sin(6.283f * (v / 4.f) * 3.f + p * 1.7f) +
                   std::sin(6.283f * ((u + v) / 4.f) * 5.f + p * 0.3f) * 0.6f;
        };
        Color col = ground;
        if (field(u, v, 0.f) > 0.9f) col = a;
        if (field(u, v, 2.1f) > 1.2f) col = b;
        if (field(u, v, 4.3f) > 1.4f) col = c;
        return Weave(col, x, y);
    });
}

// The outfit every new player starts in: a charcoal heather tracksuit, soft flecks of a
// lighter thread over a blue-grey ground, that reads as one set on shirt, trousers and shoes.
std::shared_ptr<Texture2D> Tracksuit(const char* name) {
    const Color heather(0.2f, 0.23f, 0.3f), fleck(0.36f, 0.39f, 0.46f);
    return Draw(name, 128, [=](int x, int y, int) {
        const float k = Grain(x, y, 13u) > 0.86f ? 0.6f : 0.12f * Grain(x / 2, y, 17u);
        return Weave(Color::Lerp(heather, fleck, k), x, y);
    });
}

// Skin: an even tone with a soft mottle; hands and face share it.
std::shared_ptr<Texture2D> Skin(const char* name, Color tone) {
    return Draw(name, 64, [=](int x, int y, int) {
        const float m = 0.96f + 0.05f * Grain(x / 4, y / 4, 5u) + 0.02f * Grain(x, y, 9u);
        return Shade(tone, m);
    });
}

}  // namespace

const std::vector<std::shared_ptr<Texture2D>>& SkinTextures() {
    static const std::vector<std::shared_ptr<Texture2D>> skins = {
        Skin(kSkinNames[0], Color(0.96f, 0.8f, 0.68f)), Skin(kSkinNames[1], Color(0.88f, 0.66f, 0.5f)),
        Skin(kSkinNames[2], Color(0.74f, 0.54f, 0.38f)), Skin(kSkinNames[3], Color(0.54f, 0.36f, 0.24f)),
        Skin(kSkinNames[4], Color(0.36f, 0.23f, 0.15f))};
    return skins;
}

const std::vector<std::shared_ptr<Texture2D>>& ClothTextures() {
    static const std::vector<std::shared_ptr<Texture2D>> clothes = {
        Tracksuit(kClothNames[0]),
        Plain(kClothNames[1], Color(0.12f, 0.12f, 0.13f)),
        Stripes(kClothNames[2], Color(0.86f, 0.12f, 0.14f), Color(0.96f, 0.95f, 0.92f), 5, true),
        Check(kClothNames[3], Color(0.95f, 0.96f, 0.98f), Color(0.16f, 0.34f, 0.78f), 6, 0.55f),
        Denim(kClothNames[4], Color(0.2f, 0.32f, 0.6f)),
        Check(kClothNames[5], Color(1.f, 0.84f, 0.1f), Color(0.5f, 0.16f, 0.7f), 3, 1.f),
        Plain(kClothNames[6], Color(1.f, 0.3f, 0.62f)),
        Plain(kClothNames[7], Color(0.12f, 0.17f, 0.36f)),
        Stripes(kClothNames[8], Color(0.34f, 0.35f, 0.38f), Color(0.7f, 0.7f, 0.72f), 16, false),
        Denim(kClothNames[9], Color(0.16f, 0.16f, 0.19f)),
        Check(kClothNames[10], Color(0.78f, 0.1f, 0.1f), Color(0.05f, 0.05f, 0.06f), 4, 0.6f),
        Camo(kClothNames[11])};
    return clothes;
}

// ---- item pictures ------------------------------------------------------------------------------

// Each part seen from the front, back to front: spheres and cylinders facing the viewer as
// ellipses, the rest as boxes, cones as wedges; on a round-cornered dark plate.
std::shared_ptr<Texture2D> DrawPicture(GameObject* item) {
    constexpr int kSize = 96;
    constexpr float kSpan = 0.44f;  // metres across the picture
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    t->name = item->name() + " Picture";
    t->wrapMode = TextureWrapMode::Clamp;
    std::vector<Color> px(static_cast<std::size_t>(kSize * kSize));
    const Color plate(0.14f, 0.17f, 0.23f), rim(0.95f, 0.74f, 0.2f);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = std::max(0.f, std::abs(x - kSize / 2.f + 0.5f) - (kSize / 2.f - 12.f));
            const float dy = std::max(0.f, std::abs(y - kSize / 2.f + 0.5f) - (kSize / 2.f - 12.f));
            const float d = std::sqrt(dx * dx + dy * dy);
            Color c = Color::Lerp(plate, Shade(plate, 1.35f), static_cast<float>(y) / kSize);
            if (d > 10.f) c = rim;
            if (d > 12.f) c = Color(0.f, 0.f, 0.f, 0.f);
            px[static_cast<std::size_t>(y * kSize + x)] = c;
        }
    }
    struct Shape {
        Vector3 centre, half;
        bool round, wedge;
        Vector3 axis;
        Color colour;
    };
    std::vector<Shape> shapes;
    Vector3 low{1e9f, 1e9f, 0.f}, high{-1e9f, -1e9f, 0.f};
    const Transform* root = item->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        const Transform* part = root->GetChild(i);
        const MeshRenderer* r = part->gameObject()->GetComponent<MeshRenderer>();
        const MeshFilter* f = part->gameObject()->GetComponent<MeshFilter>();
        if (!r || !f || !r->sharedMaterial()) continue;
        const Quaternion q = part->localRotation();
        const Vector3 s = part->localScale() * 0.5f;
        // Half extents on the picture's axes from the turned box.
        const Vector3 ax = q * Vector3(s.x, 0, 0), ay = q * Vector3(0, s.y, 0), az = q * Vector3(0, 0, s.z);
        const Vector3 half{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                           std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y), 0.f};
        const std::string mesh = f->sharedMesh() ? f->sharedMesh()->name : "";
        const Vector3 up = q * Vector3::up;
        const bool cylinderFacing = mesh.find("Cylinder") != std::string::npos && std::abs(up.z) > 0.7f;
        const bool round = mesh.find("Sphere") != std::string::npos || cylinderFacing;
        const bool wedge = mesh.find("Cone") != std::string::npos;
        shapes.push_back({part->localPosition(), half, round, wedge, up, r->sharedMaterial()->color()});
        low = Vector3::Min(low, part->localPosition() - half);
        high = Vector3::Max(high, part->localPosition() + half);
    }
    if (!shapes.empty()) {
        std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.centre.z < b.centre.z; });
        const Vector3 mid = (low + high) * 0.5f;
        const float extent = std::max({high.x - low.x, high.y - low.y, 0.05f});
        const float scale = (kSize - 30.f) / std::min(kSpan, extent);
        std::vector<bool> item(px.size(), false);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float wx = (x + 0.5f - kSize / 2.f) / scale + mid.x;
                const float wy = (y + 0.5f - kSize / 2.f) / scale + mid.y;
                for (const Shape& s : shapes) {
                    const float u = (wx - s.centre.x) / std::max(s.half.x, 1e-4f);
                    const float v = (wy - s.centre.y) / std::max(s.half.y, 1e-4f);
                    bool inside = std::abs(u) <= 1.f && std::abs(v) <= 1.f;
                    if (s.round) inside = u * u + v * v <= 1.f;
                    if (s.wedge && inside) {
                        // Narrowing toward the tip along the cone's axis on the picture.
                        const Vector3 a = Vector3(s.axis.x, s.axis.y, 0.f).normalized();
                        const float along = (u * s.half.x * a.x + v * s.half.y * a.y) / std::max(s.half.x, s.half.y);
                        const float across = std::abs(-u * s.half.x * a.y + v * s.half.y * a.x) / std::max(s.half.x, s.half.y);
                        inside = across <= (1.f - along) * 0.5f;
                    }
                    if (!inside) continue;
                    // Light from above-left, so shapes read as solid.
                    const float light = s.round ? 1.1f - 0.25f * (u * 0.5f - v * 0.7f + 0.5f) : 1.f - 0.12f * (0.5f - v * 0.5f);
                    px[static_cast<std::size_t>(y * kSize + x)] = Shade(s.colour, std::clamp(light, 0.6f, 1.25f));
                    item[static_cast<std::size_t>(y * kSize + x)] = true;
                }
            }
        }
        // A pale edge round the item, so dark hats and black moustaches stand out from the
        // dark plate; the rim and the corners stay as they are.
        const Color edge(0.82f, 0.86f, 0.94f);
        const std::vector<Color> drawn = px;
        for (int y = 2; y < kSize - 2; ++y) {
            for (int x = 2; x < kSize - 2; ++x) {
                const auto at = static_cast<std::size_t>(y * kSize + x);
                if (item[at] || drawn[at] == rim || drawn[at].a < 1.f) continue;
                bool near = false;
                for (int oy = -2; oy <= 2 && !near; ++oy) {
                    for (int ox = -2; ox <= 2 && !near; ++ox) {
                        near = ox * ox + oy * oy <= 5 && item[static_cast<std::size_t>((y + oy) * kSize + x + ox)];
                    }
                }
                if (near) px[at] = edge;
            }
        }
    } else {
        // "None": a crossed ring.
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = x - kSize / 2.f + 0.5f, dy = y - kSize / 2.f + 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const bool ring = r > 20.f && r < 26.f;
                const bool bar = std::abs(dx + dy) < 4.f && r < 23.f;
                if (ring || bar) px[static_cast<std::size_t>(y * kSize + x)] = Color(0.85f, 0.3f, 0.3f);
            }
        }
    }
    t->SetPixels(px);
    t->Apply();
    return t;
}

}  // namespace Costumes
