#pragma once

// The world's shared surfaces: one material per kind of face, made once per engine context
// and shared by every sub-scene, so merged geometry of one surface is one draw. Colours of
// single faces come from vertex colours, which tint the surface's texture.

#include <memory>

class Material;

enum class Surface {
    Plain,     // untextured: roofs, kerbs, props, walls; tinted per face
    Office,    // glass curtain wall, 4 x 4 window cells per texture repeat
    Flats,     // rendered wall with punched windows
    Brick,     // brick with white-framed windows
    Shop,      // shop front: sign band, glass, door; one unit per repeat
    Road,      // asphalt with lane markings; u runs across a 12 m road, v 8 m along
    Asphalt,   // plain asphalt (crossings, car parks, runways); 4 m per repeat
    Sidewalk,  // concrete slabs, 3 m per repeat
    Grass,     // mottled lawn, 8 m per repeat
    Glow,      // unlit: lamp heads, lit signs
    Metal,     // shiny painted metal: cranes, hangars, containers
    Foam,      // blended surf along the shores; vertex alpha fades it
};

// Window cells: a facade texture repeat is 4 cells wide and 4 floors high.
inline constexpr float kWindowCell = 3.2f;   // metres across one window cell
inline constexpr float kFloorHeight = 3.4f;  // metres per storey
inline constexpr float kShopUnit = 6.f;      // metres per shop front
inline constexpr float kShopHeight = 4.5f;   // ground-floor shop band

const char* SurfaceName(Surface s);
// Ground-hugging surfaces do not throw shadows (they would only fight the ground).
bool SurfaceCastsShadows(Surface s);

namespace WorldPalette {
// The shared material of a surface in the current engine context.
std::shared_ptr<Material> Get(Surface s);
// The sea's material.
std::shared_ptr<Material> Water();
}  // namespace WorldPalette
