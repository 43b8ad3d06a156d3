/*
 * Makes the two palettes, the material that wears one of them, and a figure of primitives painted
 * with it. Palette turns eight colours into a strip of eight texels, MakeSkins puts Jack's strip
 * on the material and keeps the other for a swap, and Humanoid gives each part the cell its colour
 * is read from. The colours must therefore be listed in the order of the Cell enum.
 */
#include "content/player/PlayerContent.h"

// The heroes' skins and the humanoid they are painted on. Every part's texture coordinates
// sit in one cell of a small palette texture, so swapping the material's texture re-dresses
// every part at once: Jack in a red jacket and jeans, Richie in an olive jacket and chinos.

#include <array>
#include <string>

#include "content/player/PlayerParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace PlayerContent {
namespace {

// Point filtering and clamping keep a cell's colour pure: no neighbour bleeds in and the ends
// don't wrap round. SetPixel writes the texels and Apply makes them take effect.
std::shared_ptr<Texture2D> Palette(const char* name, const std::array<Color, kCells>& cells) {
    auto tex = std::make_shared<Texture2D>(kCells, 1);
    tex->name = name;
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int i = 0; i < kCells; ++i) tex->SetPixel(i, 0, cells[static_cast<std::size_t>(i)]);
    tex->Apply();
    return tex;
}

}  // namespace

// Both palettes must have the same layout, or a swap would put, say, the belt's colour on the
// shoes.
Skins MakeSkins() {
    Skins s;
    // Skin, hair, jacket, jacket trim, trousers, shoes, eyes, belt.
    s.jack = Palette("Jack Skin", {Color(0.93f, 0.74f, 0.60f), Color(0.33f, 0.22f, 0.13f), Color(0.78f, 0.16f, 0.14f),
                                   Color(0.96f, 0.93f, 0.86f), Color(0.20f, 0.30f, 0.52f), Color(0.16f, 0.15f, 0.15f),
                                   Color(0.08f, 0.08f, 0.09f), Color(0.36f, 0.24f, 0.14f)});
    s.mike = Palette("Richie Skin", {Color(0.55f, 0.38f, 0.27f), Color(0.08f, 0.07f, 0.07f), Color(0.34f, 0.40f, 0.22f),
                                     Color(0.90f, 0.72f, 0.22f), Color(0.72f, 0.64f, 0.48f), Color(0.45f, 0.28f, 0.16f),
                                     Color(0.06f, 0.05f, 0.05f), Color(0.12f, 0.11f, 0.10f)});
    s.material = Material::Create("Standard");
    s.material->name = "Player Skin";
    s.material->SetMainTexture(s.jack);
    return s;
}

// Heights are measured up from the feet: a shoe spans 0 to 0.1 and a leg 0.05 to 0.95, since the
// capsule mesh is 2 tall and scale 0.45 is its half height.
GameObject* Humanoid(const char* name, const std::shared_ptr<Material>& skin) {
    GameObject* go = GameObject::Create(name);
    Transform* t = go->transform();
    Paint(t, "Pelvis", PrimitiveType::Cube, Cell::Trousers, {0.f, 0.95f, 0.f}, {0.34f, 0.2f, 0.2f}, skin);
    Paint(t, "Belt", PrimitiveType::Cube, Cell::Belt, {0.f, 1.05f, 0.f}, {0.35f, 0.05f, 0.21f}, skin);
    Paint(t, "Torso", PrimitiveType::Cube, Cell::Jacket, {0.f, 1.31f, 0.f}, {0.42f, 0.5f, 0.24f}, skin);
    // The torso's front is at z 0.12; the strip reaches 0.126, so it shows without flickering
    // against the jacket.
    Paint(t, "Trim", PrimitiveType::Cube, Cell::Trim, {0.f, 1.31f, 0.121f}, {0.08f, 0.48f, 0.01f}, skin);
    Paint(t, "Neck", PrimitiveType::Cylinder, Cell::Skin, {0.f, 1.58f, 0.f}, {0.1f, 0.05f, 0.1f}, skin);
    Paint(t, "Head", PrimitiveType::Sphere, Cell::Skin, {0.f, 1.72f, 0.f}, {0.24f, 0.27f, 0.25f}, skin);
    Paint(t, "Hair", PrimitiveType::Sphere, Cell::Hair, {0.f, 1.79f, -0.02f}, {0.255f, 0.17f, 0.26f}, skin);
    for (int side = -1; side <= 1; side += 2) {
        // One signed offset places each pair: legs at 0.1, eyes at half that and arms at 0.29,
        // just clear of the torso's side at 0.21.
        const float x = 0.1f * static_cast<float>(side);
        const std::string s = side < 0 ? "Left " : "Right ";
        Paint(t, (s + "Eye").c_str(), PrimitiveType::Sphere, Cell::Eyes, {x * 0.5f, 1.74f, 0.115f},
              {0.035f, 0.035f, 0.02f}, skin);
        Paint(t, (s + "Leg").c_str(), PrimitiveType::Capsule, Cell::Trousers, {x, 0.5f, 0.f}, {0.15f, 0.45f, 0.15f},
              skin);
        Paint(t, (s + "Shoe").c_str(), PrimitiveType::Cube, Cell::Shoes, {x, 0.05f, 0.04f}, {0.13f, 0.1f, 0.26f}, skin);
        Paint(t, (s + "Arm").c_str(), PrimitiveType::Capsule, Cell::Jacket, {2.9f * x, 1.2f, 0.f},
              {0.12f, 0.32f, 0.12f}, skin);
        Paint(t, (s + "Hand").c_str(), PrimitiveType::Sphere, Cell::Skin, {2.9f * x, 0.86f, 0.f}, {0.1f, 0.11f, 0.1f},
              skin);
    }
    return go;
}

}  // namespace PlayerContent
