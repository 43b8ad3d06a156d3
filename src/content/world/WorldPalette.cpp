/*
 * Makes the world's shared materials on demand and keeps each one for later requests. Get looks in
 * gCache and calls Make only for an empty slot; Make picks a shader and, where the surface needs
 * one, has a texture painted in code. The facade painters also leave a night-time texture in
 * gNight, which Make then reads to set the emission map and register the material with
 * NightLights, so painting has to come before that read. The facades draw from generators with
 * fixed seeds, so their look holds as long as the number and order of draws stay unchanged.
 */
#include "content/world/WorldPalette.h"

#include <array>
#include <cmath>
#include <functional>

#include "content/art/Painter.h"
#include "content/fx/NightLights.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace {

// Foam has to stay the last Surface: Get uses the enum value as an array index, and a surface
// added after Foam would fall outside the array.
constexpr int kSurfaceCount = static_cast<int>(Surface::Foam) + 1;

struct Cache {
    std::array<std::shared_ptr<Material>, kSurfaceCount> materials;
    std::shared_ptr<Material> water;
};
ContextLocal<Cache> gCache;

float Noise(float x, float y) { return Mathf::PerlinNoise(x, y); }

std::shared_ptr<Texture2D> Finish(Painter& p, const char* name) {
    auto t = p.ToTexture();
    t->name = name;
    t->filterMode = FilterMode::Trilinear;
    // Each texture holds a single repeat of its pattern, such as 4 x 4 windows, so it has to tile.
    t->wrapMode = TextureWrapMode::Repeat;
    t->Apply();
    return t;
}

// Fills every pixel from a function of its position.
void Fill(Painter& p, const std::function<Color(int x, int y)>& f) {
    for (int y = 0; y < p.height(); ++y) {
        // The colour is laid over the base by its alpha, so callers return black with a small
        // alpha to darken a pixel; an opaque colour would replace the base.
        for (int x = 0; x < p.width(); ++x) p.Blend(x, y, f(x, y));
    }
}

// Which panes light up after dark, painted into a facade's emission map (black is dark).
// Its own generator, so the daytime look stays as it was.
struct NightPanes {
    Painter map;
    RandomGenerator rng;
    // Tested as Range(0, litOdds) == 0 with the upper end left out, so 3 lights one pane in three
    // and 1 lights them all. As one pane in six is already lit by day, 3 gives 1/6 + 5/6 x 1/3,
    // about 44 percent.
    int litOdds;  // one pane in this many is lit, besides those lit by day
};

void LightPane(NightPanes* night, float x0, float y0, float x1, float y1, bool litByDay) {
    if (!night) return;
    // A pane lit by day skips the odds draw, so the night generator's sequence depends on the
    // day's panes. Nothing flows the other way: night draws leave the daytime facade as it is.
    const bool lit = litByDay || night->rng.Range(0, night->litOdds) == 0;
    if (!lit) return;
    // Warm or cool rooms, a few dim ones; the lower part of a pane a touch brighter.
    const float warmth = night->rng.Range(0.f, 1.f);
    const float bright = night->rng.Range(0.55f, 1.f);
    // Squaring warmth leans the mix to the warm end: a draw of 0.5 moves only a quarter of the way
    // to the cool colour.
    const Color room = Color::Lerp(Color(1.f, 0.78f, 0.45f), Color(0.85f, 0.92f, 1.f), warmth * warmth) * bright;
    night->map.FillRect(x0, y0, x1, y1, room);
    night->map.FillRect(x0, y0, x1, y0 + (y1 - y0) * 0.4f, Color(1, 1, 1, 0.15f));
}

// Glass: a sky reflection darkening towards the bottom, brighter or dimmer per pane, some
// panes with blinds half down.
void Pane(Painter& p, float x0, float y0, float x1, float y1, RandomGenerator& rng, NightPanes* night = nullptr) {
    // Pane takes two draws from rng whatever it paints, the shade here and the kind below. Another
    // draw would change every later pane on the same facade.
    const float shade = rng.Range(0.75f, 1.15f);
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
        // y grows upwards, so t is 0 at the bottom of the pane and nears 1 at the top, where the
        // reflected sky is lightest.
        const float t = (y - y0) / std::max(1.f, y1 - y0);
        const Color c = Color::Lerp(Color(0.13f, 0.18f, 0.24f), Color(0.42f, 0.53f, 0.64f), t * 0.9f);
        p.FillRect(x0, static_cast<float>(y), x1, static_cast<float>(y + 1), c * shade);
    }
    // A diagonal glint.
    p.FillPolygon({{x0 + (x1 - x0) * 0.15f, y1}, {x0 + (x1 - x0) * 0.35f, y1}, {x0, y0 + (y1 - y0) * 0.4f},
                   {x0, y0 + (y1 - y0) * 0.65f}},
                  Color(1, 1, 1, 0.10f));
    // Of six equal outcomes, 0 draws a blind over the upper 55 percent, 1 a lamp, and 2 to 5 leave
    // plain glass. Kind 1 is passed on, so a pane lit by day is lit at night as well.
    const int kind = rng.Range(0, 6);
    if (kind == 0) p.FillRect(x0, y0 + (y1 - y0) * 0.45f, x1, y1, Color(0.86f, 0.84f, 0.78f, 0.95f));  // blind
    if (kind == 1) p.FillRect(x0, y0, x1, y1, Color(0.95f, 0.82f, 0.52f, 0.55f));                     // lamp lit
    LightPane(night, x0, y0, x1, y1, kind == 1);
}

// The night map is painted with its facade's pixel coordinates and needs the same size and
// wrapping, or the lit windows would not line up with the painted ones.
std::shared_ptr<Texture2D> FinishNight(NightPanes& n, const char* name) {
    auto t = n.map.ToTexture();
    t->name = name;
    t->filterMode = FilterMode::Trilinear;
    t->wrapMode = TextureWrapMode::Repeat;
    t->Apply();
    return t;
}

// The night maps are painted with their facades and kept here until the material is made.
struct NightMaps {
    // Each is null until its facade painter has run.
    std::shared_ptr<Texture2D> office, flats, brick, shop;
};
ContextLocal<NightMaps> gNight;

std::shared_ptr<Texture2D> OfficeTexture() {
    constexpr int kCell = 32, kN = 4;
    Painter p(kCell * kN, kCell * kN, Color(0.82f, 0.84f, 0.86f));
    RandomGenerator rng(11);
    NightPanes night{Painter(kCell * kN, kCell * kN, Color::black), RandomGenerator(12), 3};
    for (int cy = 0; cy < kN; ++cy) {
        for (int cx = 0; cx < kN; ++cx) {
            const float x0 = cx * kCell, y0 = cy * kCell;
            // Floor slab band at the bottom of each storey, thin mullions at the sides.
            p.FillRect(x0, y0, x0 + kCell, y0 + 6, Color(0.70f, 0.72f, 0.74f));
            // The pane is 28 by 24 pixels in a 32-pixel cell: two bare pixels on each side make a
            // 4-pixel mullion between neighbours, and the slab band stays uncovered below.
            Pane(p, x0 + 2, y0 + 7, x0 + kCell - 2, y0 + kCell - 1, rng, &night);
        }
    }
    gNight.get().office = FinishNight(night, "Office Facade Night");
    return Finish(p, "Office Facade");
}

std::shared_ptr<Texture2D> FlatsTexture() {
    constexpr int kCell = 32, kN = 4;
    Painter p(kCell * kN, kCell * kN, Color(0.93f, 0.92f, 0.89f));
    Fill(p, [](int x, int y) {
        const float n = Noise(x * 0.3f, y * 0.3f);
        return Color(0, 0, 0, 0.06f * n);
    });
    RandomGenerator rng(23);
    NightPanes night{Painter(kCell * kN, kCell * kN, Color::black), RandomGenerator(24), 3};
    for (int cy = 0; cy < kN; ++cy) {
        for (int cx = 0; cx < kN; ++cx) {
            // A 16 by 17 pixel window, 8 pixels in from the cell's left edge. With shutters it
            // spans pixels 3 to 29, so nothing crosses into the next cell.
            const float x0 = cx * kCell + 8, y0 = cy * kCell + 9, x1 = x0 + 16, y1 = y0 + 17;
            p.FillRect(x0 - 1.5f, y0 - 2.5f, x1 + 1.5f, y0, Color(0.62f, 0.60f, 0.58f));  // sill
            p.FillRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, Color(0.98f, 0.98f, 0.97f));      // frame
            Pane(p, x0, y0, x1, y1, rng, &night);
            // Painted after the pane, which would otherwise cover it.
            p.FillRect(x0 + 7.5f, y0, x0 + 8.5f, y1, Color(0.95f, 0.95f, 0.95f));        // mullion
            if (rng.Range(0, 4) == 0) {  // shutters
                const Color sh(0.35f, 0.42f, 0.38f);
                p.FillRect(x0 - 5, y0 - 1, x0 - 1, y1 + 1, sh);
                p.FillRect(x1 + 1, y0 - 1, x1 + 5, y1 + 1, sh);
            }
        }
    }
    gNight.get().flats = FinishNight(night, "Flats Facade Night");
    return Finish(p, "Flats Facade");
}

std::shared_ptr<Texture2D> BrickTexture() {
    constexpr int kCell = 32, kN = 4;
    Painter p(kCell * kN, kCell * kN, Color(0.70f, 0.68f, 0.66f));  // mortar
    RandomGenerator rng(37);
    NightPanes night{Painter(kCell * kN, kCell * kN, Color::black), RandomGenerator(38), 3};
    // Bricks: 8 x 3 px with 1 px joints, every other course offset.
    for (int row = 0; row * 4 < p.height(); ++row) {
        // Starting at -1 fills the left edge of the offset courses: there column -1 covers -4.5 to
        // 3.5 and column 0 begins at 4.5.
        for (int col = -1; col * 9 < p.width(); ++col) {
            const float x = col * 9 + (row % 2) * 4.5f, y = row * 4;
            // The bricks share their generator with the panes painted later, so a new brick size
            // changes the number of draws and with it the look of the windows.
            const float v = rng.Range(0.85f, 1.1f);
            p.FillRect(x, y, x + 8, y + 3, Color(0.98f * v, 0.92f * v, 0.88f * v));
        }
    }
    for (int cy = 0; cy < kN; ++cy) {
        for (int cx = 0; cx < kN; ++cx) {
            const float x0 = cx * kCell + 9, y0 = cy * kCell + 8, x1 = x0 + 14, y1 = y0 + 19;
            p.FillRect(x0 - 2, y1, x1 + 2, y1 + 3, Color(0.85f, 0.83f, 0.80f));  // lintel
            p.FillRect(x0 - 1, y0 - 2, x1 + 1, y1, Color(0.97f, 0.97f, 0.96f));  // frame
            Pane(p, x0, y0, x1, y1, rng, &night);
            p.FillRect(x0, y0 + 9, x1, y0 + 10, Color(0.97f, 0.97f, 0.96f));    // transom
        }
    }
    gNight.get().brick = FinishNight(night, "Brick Facade Night");
    return Finish(p, "Brick Facade");
}

std::shared_ptr<Texture2D> ShopTexture() {
    // One 6 m x 4.5 m shop unit: sign band on top (white, so the face colour shows), a glass
    // front with a door, a dark kick plate. Four units per repeat, each a little different.
    constexpr int kW = 48, kH = 36, kN = 4;
    // The sheet is 192 by 36 pixels, 8 to the metre both ways: 48 / 6 and 36 / 4.5.
    Painter p(kW * kN, kH, Color(0.25f, 0.25f, 0.27f));
    RandomGenerator rng(41);
    // Shops keep their windows lit all evening (odds 1) and their sign bands glow softly.
    NightPanes night{Painter(kW * kN, kH, Color::black), RandomGenerator(42), 1};
    for (int u = 0; u < kN; ++u) {
        const float x0 = u * kW;
        p.FillRect(x0, 27, x0 + kW, kH, Color(0.96f, 0.96f, 0.96f));          // sign band
        p.FillRect(x0 + 6, 29, x0 + kW - 6, 34, Color(0.2f, 0.2f, 0.22f, 0.55f));  // lettering
        p.FillRect(x0, 25, x0 + kW, 27, Color(0.35f, 0.33f, 0.32f));          // awning edge
        p.FillRect(x0 + 1, 3, x0 + kW - 1, 25, Color(0.18f, 0.19f, 0.2f));     // frame
        Pane(p, x0 + 3, 4, x0 + 27, 24, rng, &night);
        Pane(p, x0 + 36, 4, x0 + kW - 3, 24, rng, &night);
        // A grey of 0.45 makes the sign band glow at less than half of full white. The door, frame
        // and kick plate are not painted on the night map, so they stay dark.
        night.map.FillRect(x0 + 1, 27, x0 + kW - 1, kH, Color(0.45f, 0.45f, 0.45f));
        p.FillRect(x0 + 28, 3, x0 + 35, 21, Color(0.55f, 0.42f, 0.30f));       // door
        p.FillRect(x0, 0, x0 + kW, 3, Color(0.30f, 0.30f, 0.31f));             // kick plate
    }
    gNight.get().shop = FinishNight(night, "Shop Front Night");
    return Finish(p, "Shop Front");
}

std::shared_ptr<Texture2D> RoadTexture() {
    // 12 m across (u) by 8 m along (v): edge lines, lane dashes and a double yellow centre.
    constexpr int kW = 192, kH = 128;
    Painter p(kW, kH, Color(0.30f, 0.30f, 0.31f));
    Fill(p, [](int x, int y) {
        const float n = Noise(x * 0.35f, y * 0.35f) * 0.6f + Noise(x * 1.3f, y * 1.3f) * 0.4f;
        return Color(0, 0, 0, 0.18f * n);
    });
    // 192 / 12 = 16, and 128 pixels for 8 m gives 16 along the road as well. A 0.15 m line is thus
    // 2.4 pixels wide.
    const float m = kW / 12.f;  // pixels per metre across
    auto lineAt = [&](float metres, float width, Color c, bool dashed) {
        const float x0 = metres * m - width * m * 0.5f, x1 = metres * m + width * m * 0.5f;
        // A dash fills 45 percent of the repeat: 3.6 m of paint, then 4.4 m of gap once the
        // texture tiles.
        if (dashed) p.FillRect(x0, 0, x1, kH * 0.45f, c);
        else p.FillRect(x0, 0, x1, kH, c);
    };
    const Color white(0.92f, 0.92f, 0.9f), yellow(0.95f, 0.78f, 0.2f);
    lineAt(0.45f, 0.15f, white, false);
    lineAt(11.55f, 0.15f, white, false);
    lineAt(3.f, 0.15f, white, true);
    lineAt(9.f, 0.15f, white, true);
    lineAt(5.85f, 0.12f, yellow, false);
    lineAt(6.15f, 0.12f, yellow, false);
    return Finish(p, "Road");
}

std::shared_ptr<Texture2D> NoiseTexture(const char* name, Color base, float amount, float scale, int size = 64) {
    Painter p(size, size, base);
    Fill(p, [&](int x, int y) {
        // Two layers of noise whose weights add up to 1. Values above 0.5 lighten the base and
        // lower ones darken it, by their distance from the middle: n = 0.8 with amount 0.35 lays
        // on white at alpha 0.105.
        const float n = Noise(x * scale, y * scale) * 0.6f + Noise(x * scale * 3.1f + 5, y * scale * 3.1f) * 0.4f;
        return n > 0.5f ? Color(1, 1, 1, (n - 0.5f) * amount) : Color(0, 0, 0, (0.5f - n) * amount);
    });
    return Finish(p, name);
}

std::shared_ptr<Texture2D> SidewalkTexture() {
    constexpr int kS = 64;  // 3 m: two slabs each way
    Painter p(kS, kS, Color(0.70f, 0.69f, 0.66f));
    Fill(p, [](int x, int y) { return Color(0, 0, 0, 0.08f * Noise(x * 0.5f, y * 0.5f)); });
    const Color joint(0.52f, 0.51f, 0.49f);
    // Joints are drawn at the low edge and the middle only; the next repeat's low edge closes the
    // second slab, and a joint at the far edge too would double the line.
    p.FillRect(0, 0, kS, 1.f, joint);
    p.FillRect(0, kS / 2.f, kS, kS / 2.f + 1.f, joint);
    p.FillRect(0, 0, 1.f, kS, joint);
    p.FillRect(kS / 2.f, 0, kS / 2.f + 1.f, kS, joint);
    return Finish(p, "Sidewalk");
}

std::shared_ptr<Material> Make(Surface s) {
    auto lit = [](const char* shader, std::shared_ptr<Texture2D> tex) {
        auto m = Material::Create(shader);
        m->SetColor(Color::white);
        if (tex) m->SetMainTexture(std::move(tex));
        return m;
    };
    std::shared_ptr<Material> m;
    // Every Surface needs a case here: m starts out null and is dereferenced right after the
    // switch.
    switch (s) {
        case Surface::Plain: m = lit("Standard", nullptr); break;
        case Surface::Office:
            m = lit("Mobile/Bumped Specular", OfficeTexture());
            m->SetFloat("_Shininess", 0.6f);
            break;
        case Surface::Flats: m = lit("Standard", FlatsTexture()); break;
        case Surface::Brick: m = lit("Standard", BrickTexture()); break;
        case Surface::Shop: m = lit("Standard", ShopTexture()); break;
        case Surface::Road: m = lit("Standard", RoadTexture()); break;
        case Surface::Asphalt:
            m = lit("Standard", NoiseTexture("Asphalt", Color(0.29f, 0.29f, 0.30f), 0.16f, 0.35f));
            break;
        case Surface::Sidewalk: m = lit("Standard", SidewalkTexture()); break;
        case Surface::Grass:
            m = lit("Standard", NoiseTexture("Lawn", Color(0.40f, 0.54f, 0.30f), 0.35f, 0.12f));
            break;
        case Surface::Glow: m = Material::Create("Unlit/Color"); m->SetColor(Color::white); break;
        case Surface::Metal:
            m = lit("Mobile/Bumped Specular", nullptr);
            m->SetFloat("_Shininess", 0.35f);
            break;
        case Surface::Foam:
            m = Material::Create("Particles/Alpha Blended");
            m->SetColor(Color(0.95f, 0.97f, 1.f, 1.f));
            m->SetMainTexture(NoiseTexture("Surf", Color(1.f, 1.f, 1.f), 0.9f, 0.3f));
            break;
    }
    m->name = SurfaceName(s);
    // Facades light their windows after dark.
    const NightMaps& night = gNight.get();
    std::shared_ptr<Texture2D> nightMap;
    // The painters called above have filled gNight by now. Surfaces other than facades leave
    // nightMap null and skip the emission step.
    switch (s) {
        case Surface::Office: nightMap = night.office; break;
        case Surface::Flats: nightMap = night.flats; break;
        case Surface::Brick: nightMap = night.brick; break;
        case Surface::Shop: nightMap = night.shop; break;
        default: break;
    }
    if (nightMap) {
        m->SetTexture("_EmissionMap", nightMap);
        // Get keeps what Make returns, so the registered material is the very one the walls share.
        NightLights::AddWindowMaterial(m);
    }
    return m;
}

}  // namespace

// The switch has no default, which lets a compiler warn about a surface left out; the last return
// is for values outside the enum.
const char* SurfaceName(Surface s) {
    switch (s) {
        case Surface::Plain: return "Plain";
        case Surface::Office: return "Office";
        case Surface::Flats: return "Flats";
        case Surface::Brick: return "Brick";
        case Surface::Shop: return "Shop";
        case Surface::Road: return "Road";
        case Surface::Asphalt: return "Asphalt";
        case Surface::Sidewalk: return "Sidewalk";
        case Surface::Grass: return "Grass";
        case Surface::Glow: return "Glow";
        case Surface::Metal: return "Metal";
        case Surface::Foam: return "Foam";
    }
    return "Surface";
}

// A surface not listed here casts shadows, so a new flat ground cover has to be added by hand.
bool SurfaceCastsShadows(Surface s) {
    switch (s) {
        case Surface::Road:
        case Surface::Asphalt:
        case Surface::Sidewalk:
        case Surface::Grass:
        case Surface::Glow:
        case Surface::Foam: return false;
        default: return true;
    }
}

namespace WorldPalette {

std::shared_ptr<Material> Get(Surface s) {
    // slot is a reference into the cache, so assigning to it stores the material. Callers get the
    // same object: a change to its colour shows everywhere that surface is used.
    auto& slot = gCache.get().materials[static_cast<std::size_t>(s)];
    if (!slot) slot = Make(s);
    return slot;
}

std::shared_ptr<Material> Water() {
    // The sea has a slot of its own and does not pass through Make, so it gets its name here and
    // has no night map.
    auto& slot = gCache.get().water;
    if (!slot) {
        slot = Material::Create("Mobile/Bumped Specular");
        slot->name = "Sea";
        slot->SetColor(Color(0.62f, 0.78f, 0.86f));
        slot->SetMainTexture(NoiseTexture("Sea", Color(0.22f, 0.42f, 0.55f), 0.18f, 0.09f, 128));
        slot->SetFloat("_Shininess", 0.8f);
    }
    return slot;
}

}  // namespace WorldPalette
