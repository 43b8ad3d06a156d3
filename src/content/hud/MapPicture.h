#pragma once

// The map pictures, drawn from the same layout tables that build the world (WorldLayout's
// street grids, the districts' block owners, the harbour, highway, bridge, small town and
// the island with its base), so the map cannot drift from the city.
//
// A picture is a list of areas in world metres (x east, z north), back to front. The HUD
// lays them as flat images (sharp at any zoom) over a painted ground texture (land, beaches,
// hills and the sea, from the terrain's own height function, with the areas painted in too).
//
//   auto ground = MapPicture::Paint(MapPicture::Mainland(), MapPicture::kMainlandExtent, 4.f);
//   MapPicture::Lay(picture, MapPicture::Mainland(), 0.428f, origin);

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class GameObject;
class Texture2D;

namespace MapPicture {

enum class Shape { Box, Oval };

struct Area {
    std::string name;
    Shape shape;
    float x0, z0, x1, z1;  // metres
    Color colour;
};

// A world rectangle, metres.
struct Extent {
    float x0, z0, x1, z1;
};

// The full map's picture: where the world origin sits from the picture's centre, in map
// units, so that the HUD's centring constants hold (at zoom 8 the anchored position
// (2425, -1500) puts the origin at the panel's centre), and the world rectangle it covers.
inline constexpr Vector2 kFullMapOrigin{-2425.f / 8.f, 1500.f / 8.f};
inline constexpr float kFullMapScale = 0.428f;  // map units per metre
// Centred on the picture's centre and reaching past the whole mainland and the island.
inline constexpr float kHalfWidth = 2310.f, kHalfHeight = 2515.f;
inline constexpr Extent kMainlandExtent{-kFullMapOrigin.x / kFullMapScale - kHalfWidth,
                                        -kFullMapOrigin.y / kFullMapScale - kHalfHeight,
                                        -kFullMapOrigin.x / kFullMapScale + kHalfWidth,
                                        -kFullMapOrigin.y / kFullMapScale + kHalfHeight};

// The palette, shared with the tests that look for streets on the painted picture.
inline constexpr Color kSea{0.17f, 0.38f, 0.56f, 1.f};
inline constexpr Color kShallows{0.26f, 0.52f, 0.70f, 1.f};
inline constexpr Color kLand{0.35f, 0.47f, 0.33f, 1.f};
inline constexpr Color kBeach{0.80f, 0.74f, 0.55f, 1.f};
inline constexpr Color kUrban{0.27f, 0.29f, 0.32f, 1.f};
inline constexpr Color kPavement{0.50f, 0.52f, 0.55f, 1.f};
inline constexpr Color kStreet{0.88f, 0.89f, 0.91f, 1.f};
inline constexpr Color kAvenue{0.97f, 0.86f, 0.50f, 1.f};
inline constexpr Color kHighway{0.98f, 0.70f, 0.30f, 1.f};
inline constexpr Color kPark{0.33f, 0.62f, 0.34f, 1.f};

// The mainland: the city's ground, harbour apron, blocks, park, streets and avenues, the
// highway with its verges, the small town, and the bridge out over the sea.
const std::vector<Area>& Mainland();
// The island with the base, the road from the bridge to the gate, the helipad and the
// airstrip (the island's own drawing, laid over the map while the island is loaded).
const std::vector<Area>& Island();

// The ground under `extent`, one texel every `metresPerTexel`: sea, shallows, beaches and
// land shaded by height, with `areas` painted over it (edges anti-aliased). Texel (0, 0) is
// the extent's south-west corner.
std::shared_ptr<Texture2D> Paint(const std::vector<Area>& areas, const Extent& extent, float metresPerTexel);
// The texel of `extent` painted at `metresPerTexel` that holds world point (x, z).
Vector2 TexelOf(const Extent& extent, float metresPerTexel, float x, float z);

// Lays `areas` as images under `parent`, `unitsPerMetre` map units a metre, with the world
// origin at `origin` (parent's local units from its centre). Images let touches through.
void Lay(GameObject* parent, const std::vector<Area>& areas, float unitsPerMetre, Vector2 origin);
// The painted ground as one picture under `parent` over `extent`, laid like Lay's areas.
GameObject* LayGround(GameObject* parent, std::shared_ptr<Texture2D> ground, const Extent& extent,
                      float unitsPerMetre, Vector2 origin);

}  // namespace MapPicture

// What a map picture is: its units a metre and where the world origin sits, in its local
// units from its centre. Overlays laid on a picture read it to land on their spot.
class MapFrame final : public Behaviour {
public:
    float unitsPerMetre = 1.f;
    Vector2 origin;
};

// On the island overlay's drawing (laid at one unit a metre round the world origin): each
// frame it fits the drawing to the map picture the overlay hangs on, whatever spot and scale
// the HUD gave the overlay, so the same drawing lands on the island on the minimap and on
// the full map.
class MapOverlayFit final : public Behaviour {
protected:
    void LateUpdate() override;
};
