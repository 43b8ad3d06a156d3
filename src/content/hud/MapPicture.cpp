/*
 * Describes the world's map as lists of flat shapes in world metres, ordered so that later shapes
 * cover earlier ones. Mainland() and Island() build their lists once. A list becomes a picture in
 * one of two ways: Paint() blends it over terrain colours into a texture, which LayGround() shows
 * as one image, while Lay() makes a UI image per shape. Both placements map metres to units with
 * the same scale and origin, so they line up when given the same values. MapOverlayFit brings a
 * drawing inside a scaled or moved overlay back onto that mapping.
 */
#include "content/hud/MapPicture.h"

// Sections: the mainland's areas; the island's areas; painting the ground; laying images;
// the overlay fit.

#include <algorithm>
#include <cmath>

#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"

namespace MapPicture {
namespace {

using namespace WorldLayout;

// Blocks lie between neighbouring streets, so there is one fewer of them than of streets.
constexpr int kBlocks = kCityStreets - 1;
constexpr float kHalfRoad = kRoadWidth * 0.5f;

constexpr Color kApron{0.42f, 0.43f, 0.45f, 1.f};
constexpr Color kQuay{0.95f, 0.80f, 0.22f, 1.f};
constexpr Color kDowntown{0.44f, 0.46f, 0.53f, 1.f};
constexpr Color kHouses{0.47f, 0.44f, 0.42f, 1.f};
constexpr Color kWarehouses{0.40f, 0.41f, 0.40f, 1.f};
constexpr Color kPlaza{0.56f, 0.58f, 0.64f, 1.f};
constexpr Color kPath{0.78f, 0.74f, 0.62f, 1.f};
constexpr Color kFountain{0.45f, 0.70f, 0.90f, 1.f};
constexpr Color kVerge{0.40f, 0.55f, 0.36f, 1.f};
constexpr Color kBridgeEdge{0.30f, 0.30f, 0.32f, 1.f};
constexpr Color kIslandGrass{0.38f, 0.52f, 0.34f, 1.f};
constexpr Color kBase{0.43f, 0.45f, 0.37f, 1.f};
constexpr Color kBaseWall{0.30f, 0.32f, 0.27f, 1.f};
constexpr Color kRunway{0.22f, 0.23f, 0.25f, 1.f};
constexpr Color kPad{0.30f, 0.32f, 0.30f, 1.f};

// These four give the centre line of a street from its index. The edge of a block is therefore
// half a road's width further in.
float StreetX(int i) { return kCityX0 + kCityPitch * i; }
float StreetZ(int j) { return kCityZ0 + kCityPitch * j; }
float TownX(int i) { return kTownX0 + kTownPitch * i; }
float TownZ(int j) { return kTownZ0 + kTownPitch * j; }

// Sorts the corners, so callers may give them in either order, as the bridge and the roads do.
// Paint() and Lay() rely on the smaller corner coming first.
void Box(std::vector<Area>& out, std::string name, float x0, float z0, float x1, float z1, Color c) {
    out.push_back({std::move(name), Shape::Box, std::min(x0, x1), std::min(z0, z1), std::max(x0, x1), std::max(z0, z1), c});
}
// Kept as its bounding box, like a Box. Nothing is sorted here, so the radii have to be positive;
// Paint() also divides by them.
void Oval(std::vector<Area>& out, std::string name, float cx, float cz, float rx, float rz, Color c) {
    out.push_back({std::move(name), Shape::Oval, cx - rx, cz - rz, cx + rx, cz + rz, c});
}

// A road from a to b along one axis, `width` wide, ends squared off.
void Road(std::vector<Area>& out, std::string name, float ax, float az, float bx, float bz, float width, Color c) {
    const float h = width * 0.5f;
    // The axis is chosen by exact equality, so a road along z must get the very same x for both
    // ends. Anything else is taken as running along x. The ends stop at the given points, which is
    // why callers add half a road's width where a crossing's corner has to be filled.
    if (ax == bx) Box(out, std::move(name), ax - h, az, ax + h, bz, c);
    else Box(out, std::move(name), ax, az - h, bx, az + h, c);
}

// ---- the mainland ----------------------------------------------------------------------------------

// The roofs on a lot, seen from above: towers downtown, long sheds by the harbour, rows of
// houses elsewhere, each roof a little lighter or darker than its neighbours, with a thin
// shadow to the south-east so the blocks read as buildings rather than flat slabs.
void Roofs(std::vector<Area>& out, const std::string& at, float x0, float z0, float x1, float z1, Color lot,
           CityDistricts::District d, int seed) {
    // Nine houses on a lot unless the district says otherwise: four towers in the centre, two
    // sheds one behind the other by the harbour.
    int nx = 3, nz = 3;
    float gap = 4.f;
    if (d == CityDistricts::District::Centre) nx = nz = 2, gap = 6.f;
    else if (d == CityDistricts::District::Harbour) nx = 1, nz = 2, gap = 8.f;
    // There is a gap before, between and after the roofs, so one more gap than roofs. A lot 40
    // wide with three roofs and gaps of 4 leaves (40 - 16) / 3 = 8 for a roof. A lot must be wider
    // than its gaps together, or the sizes turn negative.
    const float w = (x1 - x0 - gap * (nx + 1)) / nx, h = (z1 - z0 - gap * (nz + 1)) / nz;
    for (int a = 0; a < nx; ++a) {
        for (int b = 0; b < nz; ++b) {
            const float rx0 = x0 + gap + a * (w + gap), rz0 = z0 + gap + b * (h + gap);
            // A fixed pattern instead of random numbers, so the map looks the same in each run. A
            // step in `a` moves the remainder by 2 and a step in `b` by 3, so roofs side by side
            // never share a shade. With seed 0, a = 1 and b = 0, 7 % 5 = 2 gives 0.5.
            const float shade = static_cast<float>((seed + a * 7 + b * 13) % 5) / 4.f;  // 0..1
            const Color roof = Color::Lerp(Color::Lerp(lot, Color::white, 0.12f), Color::Lerp(lot, Color::white, 0.32f), shade);
            // Added before its roof, which then hides all but the shifted edge. The shift of 1.2
            // is less than the smallest gap of 4, so a shadow does not reach the next roof.
            Box(out, "Roof Shadow" + at, rx0 + 1.2f, rz0 - 1.2f, rx0 + w + 1.2f, rz0 + h - 1.2f,
                Color(0.08f, 0.09f, 0.11f, 0.55f));
            Box(out, "Roof" + at, rx0, rz0, rx0 + w, rz0 + h, roof);
        }
    }
}

// Tree crowns over a park's four lawns, clear of its cross of paths and the fountain.
void Trees(std::vector<Area>& out, float x0, float z0, float x1, float z1, float cx, float cz) {
    constexpr Color kCrown{0.20f, 0.45f, 0.22f, 1.f};
    constexpr Color kCrownLight{0.28f, 0.55f, 0.28f, 1.f};
    int k = 0;
    for (float x = x0 + 6.f; x < x1 - 4.f; x += 10.f) {
        // k advances for skipped spots as well, since `continue` still runs the loop's step. The
        // pattern of sizes and glades thus belongs to the grid and does not shift where the paths
        // cut through it.
        for (float z = z0 + 6.f; z < z1 - 4.f; z += 10.f, ++k) {
            // The largest crown has a radius of 5.2, so at 7 from a path's middle it still ends
            // 1.8 away, outside the path's half width of 1.5.
            if (std::abs(x - cx) < 7.f || std::abs(z - cz) < 7.f) continue;
            if (k % 3 == 1) continue;  // glades between the trees
            // k % 3 is 0 or 2 here, as 1 was skipped above, so the radius is either 3.2 or 5.2.
            const float r = 3.2f + static_cast<float>(k % 3);
            Oval(out, "Tree", x, z, r, r, k % 2 ? kCrown : kCrownLight);
        }
    }
}


// The order is ground, apron, blocks, streets, avenues. The blocks leave the roads' width free
// between them, and the streets then fill those gaps.
void City(std::vector<Area>& out) {
    const float x0 = StreetX(0), x1 = StreetX(kBlocks), z0 = StreetZ(0), z1 = StreetZ(kBlocks);
    // The flat ground the city stands on, down to the quay, and the harbour apron.
    Box(out, "City Ground", x0 - 30, kCoastZ, x1 + 30, z1 + 40, kUrban);
    // Ends at the southern edge of the first street, where the city's grid begins.
    Box(out, "Harbour Apron", x0, kCoastZ, x1 + 6, z0 - kHalfRoad, kApron);
    Box(out, "Quay Edge", x0, kCoastZ, x1 + 6, kCoastZ + 1.5f, kQuay);
    // Blocks: the sidewalk ring, then the lot inside it coloured by what stands there.
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            // Pulled in from the streets' centre lines by half a road, so that the sidewalk starts
            // where the asphalt ends.
            const float bx0 = StreetX(i) + kHalfRoad, bz0 = StreetZ(j) + kHalfRoad;
            const float bx1 = StreetX(i + 1) - kHalfRoad, bz1 = StreetZ(j + 1) - kHalfRoad;
            const std::string at = " " + std::to_string(i) + "," + std::to_string(j);
            Box(out, "Sidewalk" + at, bx0, bz0, bx1, bz1, kPavement);
            const CityDistricts::District d = CityDistricts::DistrictOf(i, j);
            // The district is tested along with the index, so if the districts are laid out anew,
            // this block becomes a park only while it still belongs to the centre. The plaza
            // follows the same rule.
            const bool park = d == CityDistricts::District::Centre && i == 4 && j == 4;
            const bool plaza = d == CityDistricts::District::Centre && i == 3 && j == 3;
            Color lot = kHouses;
            if (park) lot = kPark;
            else if (plaza) lot = kPlaza;
            else if (d == CityDistricts::District::Centre) lot = kDowntown;
            else if (d == CityDistricts::District::Harbour) lot = kWarehouses;
            const float s = WorldLayout::kSidewalk;
            const bool built = !park && !plaza;
            // A built lot shows its yards and alleys darker, with the roofs over them.
            Box(out, (park ? "Park" : "Block") + at, bx0 + s, bz0 + s, bx1 - s, bz1 - s,
                built ? Color::Lerp(lot, Color(0.1f, 0.11f, 0.13f, 1.f), 0.35f) : lot);
            // Gets the lot's plain colour and not the darkened one painted above, which is what
            // sets the roofs off from the yards. The seed depends on the block, so neighbouring
            // lots do not all repeat one pattern.
            if (built) Roofs(out, at, bx0 + s, bz0 + s, bx1 - s, bz1 - s, lot, d, i * 31 + j * 17);
            if (park) {
                const float cx = (bx0 + bx1) * 0.5f, cz = (bz0 + bz1) * 0.5f;
                Box(out, "Park Path", bx0 + s, cz - 1.5f, bx1 - s, cz + 1.5f, kPath);
                Box(out, "Park Path", cx - 1.5f, bz0 + s, cx + 1.5f, bz1 - s, kPath);
                // Comes after the paths and before the fountain, which covers the point where the
                // paths cross.
                Trees(out, bx0 + s, bz0 + s, bx1 - s, bz1 - s, cx, cz);
                Oval(out, "Fountain", cx, cz, 7.f, 7.f, kFountain);
            }
        }
    }
    // Streets over the blocks' edges; the two main avenues and the bridge avenue stand out.
    for (int i = 0; i <= kBlocks; ++i) {
        const float x = StreetX(i), z = StreetZ(i);
        // An exact comparison, true only if a street's computed position equals the constant. An
        // avenue coloured here is still cut by the plain streets that later turns of this loop lay
        // across it, hence the second pass over the avenues below.
        const bool avenueX = x == kCityCentre.x || x == kBridgeX;
        // Runs half a road past the outermost centre lines, so the corners of the grid are filled
        // squares and not notches.
        Road(out, "Street N-S " + std::to_string(i), x, z0 - kHalfRoad, x, z1 + kHalfRoad, kRoadWidth,
             avenueX ? kAvenue : kStreet);
        Road(out, "Street E-W " + std::to_string(i), x0 - kHalfRoad, z, x1 + kHalfRoad, z, kRoadWidth,
             z == kCityCentre.z ? kAvenue : kStreet);
    }
    // The avenues cross over the plain streets.
    Road(out, "Main Avenue N-S", kCityCentre.x, z0 - kHalfRoad, kCityCentre.x, z1 + kHalfRoad, kRoadWidth, kAvenue);
    Road(out, "Main Avenue E-W", x0 - kHalfRoad, kCityCentre.z, x1 + kHalfRoad, kCityCentre.z, kRoadWidth, kAvenue);
    // The bridge avenue runs on across the apron to the quay.
    Road(out, "Bridge Avenue", kBridgeX, kCoastZ, kBridgeX, z1 + kHalfRoad, kRoadWidth, kAvenue);
}

void HighwayAndTown(std::vector<Area>& out) {
    const float h = kRoadWidth * 0.5f;
    // Leaves 12 metres of green showing on either side, since the road is laid over its middle.
    Box(out, "Highway Verge", kHighwayX0, kHighwayZ - h - 12, kHighwayX1, kHighwayZ + h + 12, kVerge);
    // Starts half a road before the highway's own beginning, so that it overlaps what it joins
    // there.
    Road(out, "Highway", kHighwayX0 - kHalfRoad, kHighwayZ, kHighwayX1, kHighwayZ, kRoadWidth, kHighway);

    // Both the index of the last street and the number of blocks along a side, which is why the
    // blocks loop up to it and the streets up to and including it.
    const int last = kTownStreets - 1;
    const float th = kTownRoadWidth * 0.5f;
    Box(out, "Town Ground", kTownX0 - 30, kTownZ0 - 30, TownX(last) + 70, 90, kUrban);
    // The pitch north of the town.
    Box(out, "Pitch", kTownX0 + 65, -5, kTownX0 + 145, 60, kPark);
    for (int i = 0; i < last; ++i) {
        for (int j = 0; j < last; ++j) {
            const float bx0 = TownX(i) + th, bz0 = TownZ(j) + th, bx1 = TownX(i + 1) - th, bz1 = TownZ(j + 1) - th;
            const std::string at = " " + std::to_string(i) + "," + std::to_string(j);
            Box(out, "Town Sidewalk" + at, bx0, bz0, bx1, bz1, kPavement);
            // The block at 1,1 is a green instead of a lot with houses; its name and its colour
            // both hang on this flag.
            const bool square = i == 1 && j == 1;
            Box(out, (square ? "Town Square" : "Town Block") + at, bx0 + WorldLayout::kSidewalk, bz0 + WorldLayout::kSidewalk, bx1 - WorldLayout::kSidewalk,
                bz1 - WorldLayout::kSidewalk, square ? kPark : kHouses);
        }
    }
    for (int i = 0; i <= last; ++i) {
        Road(out, "Town Street N-S", TownX(i), TownZ(0) - th, TownX(i), TownZ(last) + th, kTownRoadWidth, kStreet);
        // The street that lies exactly on the highway's line takes the highway's colour, so the
        // road reads as running on through the town.
        Road(out, "Town Street E-W", TownX(0) - th, TownZ(i), TownX(last) + th, TownZ(i), kTownRoadWidth,
             TownZ(i) == kHighwayZ ? kHighway : kStreet);
    }
    // Ends at z = 8, which is 13 metres past the pitch's southern edge at -5, so no gap shows
    // between the town and the pitch.
    Road(out, "Pitch Road", TownX(1) + 35, TownZ(last) + th, TownX(1) + 35, 8, kTownRoadWidth, kStreet);
}

void Bridge(std::vector<Area>& out) {
    const float walk = 2.5f;
    // The deck is 7 metres wider than the road: a walk of 2.5 and an edge of 1 on either side. It
    // goes in first, so that the road leaves just those strips visible.
    Road(out, "Bridge Deck", kBridgeX, kBridgeZ1, kBridgeX, kBridgeZ0, kRoadWidth + 2 * walk + 2, kBridgeEdge);
    Road(out, "Bridge", kBridgeX, kBridgeZ1, kBridgeX, kBridgeZ0, kRoadWidth, kHighway);
}

// ---- the island -------------------------------------------------------------------------------------

void IslandAreas(std::vector<Area>& out) {
    // The grass is a smaller oval over this one, so the beach is the ring left around it, 24
    // metres wide along x and 22 along z.
    Oval(out, "Beach", kIslandCentre.x, kIslandCentre.z, kIslandRadiusX, kIslandRadiusZ, kBeach);
    Oval(out, "Grass", kIslandCentre.x, kIslandCentre.z, kIslandRadiusX - 24, kIslandRadiusZ - 22, kIslandGrass);
    const float bx = kMilitaryBasePoint.x, bz = kMilitaryBasePoint.z;
    Road(out, "Base Road", kBaseGateX, kBridgeZ1, kBaseGateX, bz + kBaseHalf, kRoadWidth, kHighway);
    // A full rectangle and not four strips: the base is laid over it and leaves a border 1.5
    // metres wide, which reads as the wall.
    Box(out, "Base Wall", bx - kBaseHalf - 1.5f, bz - kBaseHalf - 1.5f, bx + kBaseHalf + 1.5f, bz + kBaseHalf + 1.5f,
        kBaseWall);
    Box(out, "Base", bx - kBaseHalf, bz - kBaseHalf, bx + kBaseHalf, bz + kBaseHalf, kBase);
    // The three hangars along the south wall, their curved roofs seen from above.
    for (int k = 0; k < 3; ++k) {
        // The hangars stand at -46, 0 and 46 from the base's middle. They are 34 wide, which
        // leaves 12 between them, and 34 deep, starting 6 inside the south wall.
        const float hx = bx - 46 + k * 46.f, hz0 = bz - kBaseHalf + 6, hz1 = bz - kBaseHalf + 40;
        Box(out, "Hangar Shadow", hx - 17 + 1.5f, hz0 - 1.5f, hx + 17 + 1.5f, hz1 - 1.5f, Color(0.08f, 0.09f, 0.08f, 0.5f));
        Box(out, "Hangar", hx - 17, hz0, hx + 17, hz1, Color(0.56f, 0.58f, 0.55f, 1.f));
        Box(out, "Hangar Ridge", hx - 2, hz0, hx + 2, hz1, Color(0.66f, 0.68f, 0.65f, 1.f));
    }
    Box(out, "Helipad", kBaseHelipad.x - 11, kBaseHelipad.z - 11, kBaseHelipad.x + 11, kBaseHelipad.z + 11, kPad);
    // Two uprights, 1.5 wide and 10 long, with a crossbar that ends exactly where they begin, at
    // 2.5 from the middle. The three pieces touch without overlapping.
    Box(out, "Helipad H", kBaseHelipad.x - 4, kBaseHelipad.z - 5, kBaseHelipad.x - 2.5f, kBaseHelipad.z + 5, Color::white);
    Box(out, "Helipad H", kBaseHelipad.x + 2.5f, kBaseHelipad.z - 5, kBaseHelipad.x + 4, kBaseHelipad.z + 5, Color::white);
    Box(out, "Helipad H", kBaseHelipad.x - 2.5f, kBaseHelipad.z - 0.75f, kBaseHelipad.x + 2.5f, kBaseHelipad.z + 0.75f,
        Color::white);
    Box(out, "Airstrip", kRunwayX0, kRunwayZ - kRunwayHalfWidth, kRunwayX1, kRunwayZ + kRunwayHalfWidth, kRunway);
    Box(out, "Airstrip Line", kRunwayX0 + 12, kRunwayZ - 0.6f, kRunwayX1 - 12, kRunwayZ + 0.6f, Color::white);
}

// ---- painting ----------------------------------------------------------------------------------------

// Share of texel [t, t + 1) covered by [a, b) along one axis.
float Cover(float t, float a, float b) { return std::clamp(std::min(t + 1.f, b) - std::max(t, a), 0.f, 1.f); }

Color Ground(float x, float z) {
    constexpr float kLandX0 = -1600, kLandZ0 = -820, kLandX1 = 2200, kLandZ1 = 1600;  // the terrain's rectangle
    const bool onTerrain = x >= kLandX0 && x <= kLandX1 && z >= kLandZ0 && z <= kLandZ1;
    // The land's height is asked for only within the terrain's rectangle; beyond it the seabed's
    // level stands in.
    const float h = onTerrain ? WorldScene::LandHeight(x, z) : kSeabed;
    // The colour deepens over the first 7 metres below sea level and then stays: 3.5 metres down
    // is halfway between the shallows and the open sea.
    if (h < kSeaLevel) return Color::Lerp(kShallows, kSea, Mathf::InverseLerp(kSeaLevel, kSeaLevel - 7.f, h));
    // Sand along the shores (the low ground round the towns stays land on the map).
    const bool shore = z < kCoastZ + 60.f || z > kLandZ1 - 60.f || x < kLandX0 + 60.f || x > kLandX1 - 60.f;
    // Both tests are needed: height alone would turn low ground inland into sand, and nearness
    // alone would do so with high ground at the terrain's edge.
    if (h < 0.6f && shore) return kBeach;
    // Higher ground a little lighter, as hill shading would show it.
    return Color::Lerp(kLand, Color(0.55f, 0.60f, 0.48f, 1.f), Mathf::InverseLerp(5.f, 60.f, h));
}

}  // namespace

// Built at the first call and then shared, so the reference stays valid and the list must be
// treated as fixed. The city comes first, and the bridge last so that it lies over whatever it
// meets.
const std::vector<Area>& Mainland() {
    static const std::vector<Area> areas = [] {
        std::vector<Area> out;
        City(out);
        HighwayAndTown(out);
        Bridge(out);
        return out;
    }();
    return areas;
}

const std::vector<Area>& Island() {
    static const std::vector<Area> areas = [] {
        std::vector<Area> out;
        IslandAreas(out);
        return out;
    }();
    return areas;
}

// Gives fractional texels counted from the extent's lowest corner, so x = e.x0 falls on the left
// edge of texel 0 and not on its middle. Paint() needs the fractions to soften the edges.
Vector2 TexelOf(const Extent& e, float metresPerTexel, float x, float z) {
    return {(x - e.x0) / metresPerTexel, (z - e.z0) / metresPerTexel};
}

// Fills the picture with terrain colours first and then blends the areas over them in list order.
// Only the texels inside an area's bounds are visited, so a small shape costs little even on a
// large map.
std::shared_ptr<Texture2D> Paint(const std::vector<Area>& areas, const Extent& e, float metresPerTexel) {
    // Rounded up so that a part of a texel at the far edge still gets a column: 1001 metres at 2
    // per texel make 501. An empty extent still gives a texture of one texel.
    const int w = std::max(1, static_cast<int>(std::ceil((e.x1 - e.x0) / metresPerTexel)));
    const int h = std::max(1, static_cast<int>(std::ceil((e.z1 - e.z0) / metresPerTexel)));
    std::vector<Color> px(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Sampled at the texel's middle, hence the half.
            px[static_cast<std::size_t>(j) * w + i] =
                Ground(e.x0 + (i + 0.5f) * metresPerTexel, e.z0 + (j + 0.5f) * metresPerTexel);
        }
    }
    for (const Area& a : areas) {
        const Vector2 lo = TexelOf(e, metresPerTexel, a.x0, a.z0), hi = TexelOf(e, metresPerTexel, a.x1, a.z1);
        // Clipped to the picture so that the index below stays within the pixels. An area wholly
        // outside gets an empty range or no coverage, and so leaves no trace.
        const int i0 = std::max(0, static_cast<int>(std::floor(lo.x))), i1 = std::min(w - 1, static_cast<int>(hi.x));
        const int j0 = std::max(0, static_cast<int>(std::floor(lo.y))), j1 = std::min(h - 1, static_cast<int>(hi.y));
        const Vector2 c = (lo + hi) * 0.5f, r = (hi - lo) * 0.5f;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                float k;
                if (a.shape == Shape::Box) {
                    // The shares along the two axes multiply to the covered part of the texel: a
                    // corner that covers half of it each way counts for a quarter.
                    k = Cover(static_cast<float>(i), lo.x, hi.x) * Cover(static_cast<float>(j), lo.y, hi.y);
                } else {
                    // Distance past the rim in texels, from the normalised radius.
                    const float dx = (i + 0.5f - c.x) / r.x, dz = (j + 0.5f - c.y) / r.y;
                    // Exact for a circle, and an approximation for a stretched oval because the
                    // smaller radius stands for both. With a radius of 10 and a texel centre 10.25
                    // away, d is 0.25 and the coverage below becomes 0.25; on the rim itself it is
                    // one half.
                    const float d = (std::sqrt(dx * dx + dz * dz) - 1.f) * std::min(r.x, r.y);
                    k = std::clamp(0.5f - d, 0.f, 1.f);
                }
                if (k <= 0.f) continue;
                Color& to = px[static_cast<std::size_t>(j) * w + i];
                // Coverage and the colour's own opacity multiply, so a shadow of opacity 0.55 that
                // covers half a texel darkens it by 0.275.
                to = Color::Lerp(to, a.colour, k * a.colour.a);
                // The blend also mixes the opacity: a full shadow texel would drop to about 0.75
                // and let the screen behind the map show through.
                to.a = 1.f;
            }
        }
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->name = "Map Ground";
    // Keeps filtering at the border from mixing in colours from the opposite edge.
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->SetPixels(px);
    tex->Apply();
    return tex;
}

// ---- laying images ---------------------------------------------------------------------------------

void Lay(GameObject* parent, const std::vector<Area>& areas, float unitsPerMetre, Vector2 origin) {
    // Anchor and pivot are both the parent's middle, so `origin` is the point, counted from there,
    // where the world's zero lands. With 0.5 units per metre and no origin, an area from x = 100
    // to 140 is centred at 60 and is 20 wide.
    const Vector2 centre{0.5f, 0.5f};
    for (const Area& a : areas) {
        Image* img = DefaultControls::CreateImage(parent, a.name, a.colour);
        img->SetRaycastTarget(false);
        // The round sprite is stretched to the area's width and height, which turns it into an
        // oval. A box keeps the plain image.
        if (a.shape == Shape::Oval) img->SetSprite(SpriteFactory::Get().Circle(256));
        const Vector2 at = origin + Vector2((a.x0 + a.x1) * 0.5f, (a.z0 + a.z1) * 0.5f) * unitsPerMetre;
        DefaultControls::Place(img->gameObject(), centre, centre, at,
                               Vector2(a.x1 - a.x0, a.z1 - a.z0) * unitsPerMetre);
    }
}

GameObject* LayGround(GameObject* parent, std::shared_ptr<Texture2D> ground, const Extent& e, float unitsPerMetre,
                      Vector2 origin) {
    GameObject* go = DefaultControls::CreateUIObject("Ground", parent);
    RawImage* raw = go->AddComponent<RawImage>();
    raw->texture = std::move(ground);
    raw->SetRaycastTarget(false);
    const Vector2 centre{0.5f, 0.5f};
    // The same mapping as in Lay(), so shapes laid with this scale and origin fall on their
    // painted places. The ground must be laid first, or it would cover them.
    const Vector2 at = origin + Vector2((e.x0 + e.x1) * 0.5f, (e.z0 + e.z1) * 0.5f) * unitsPerMetre;
    DefaultControls::Place(go, centre, centre, at, Vector2(e.x1 - e.x0, e.z1 - e.z0) * unitsPerMetre);
    return go;
}

}  // namespace MapPicture

// ---- the overlay fit ----------------------------------------------------------------------------------

void MapOverlayFit::LateUpdate() {
    // drawing -> overlay -> map picture
    Transform* drawing = transform();
    // Done in LateUpdate, after the frame's Update calls, so a change they make to the overlay's
    // position or scale is countered in the same frame.
    Transform* overlay = drawing->parent();
    Transform* picture = overlay ? overlay->parent() : nullptr;
    const MapFrame* frame = picture ? picture->gameObject()->GetComponent<MapFrame>() : nullptr;
    const RectTransform* placed = overlay->gameObject()->GetComponent<RectTransform>();
    // Without a MapFrame on the picture there is no scale to match, and the drawing keeps its last
    // placement.
    if (!frame || !placed) return;
    // A world point w at drawing-local w lands at picture-local A + s (p + q w); it belongs at
    // origin + u w, so q = u / s and p = (origin - A) / s.
    const Vector3 s3 = overlay->localScale();
    // A scale of zero would divide by zero below, so it counts as 1; nothing of the overlay is
    // visible at that scale anyway.
    const Vector2 s{s3.x == 0.f ? 1.f : s3.x, s3.y == 0.f ? 1.f : s3.y};
    const Vector2 a = placed->anchoredPosition();
    // With u = 0.5, s = 2, an origin of 100 and A = 40, the scale is 0.25 and the position (100 -
    // 40) / 2 = 30. A world point at 200 then lands at 40 + 2 * (30 + 50) = 200, the same as 100 +
    // 0.5 * 200.
    drawing->SetLocalScale({frame->unitsPerMetre / s.x, frame->unitsPerMetre / s.y, 1.f});
    drawing->SetLocalPosition({(frame->origin.x - a.x) / s.x, (frame->origin.y - a.y) / s.y, 0.f});
}
