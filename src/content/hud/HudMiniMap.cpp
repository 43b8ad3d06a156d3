#include "content/hud/HudMiniMap.h"

#include <memory>
#include <string>

#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"

namespace HudMiniMap {
namespace {

using namespace WorldLayout;

constexpr float kScale = kMiniMapScale;  // minimap units per metre
constexpr float kRoad = kRoadWidth;
const Vector2 kIslandCentre2{kIslandCentre.x, kIslandCentre.z};
const Vector2 kBasePoint{kMilitaryBasePoint.x, kMilitaryBasePoint.z};

// Where the HUD puts the overlay on the minimap, and at what scale.
constexpr Vector2 kOverlayAt{702.8f, -2450.6f};
constexpr float kOverlayScale = 2.99f;

constexpr Color kLand{0.25f, 0.33f, 0.26f, 1.f};
constexpr Color kBlocks{0.20f, 0.23f, 0.29f, 1.f};
constexpr Color kStreet{0.86f, 0.88f, 0.92f, 1.f};
constexpr Color kHighway{0.95f, 0.78f, 0.36f, 1.f};
constexpr Color kPark{0.26f, 0.42f, 0.27f, 1.f};
constexpr Color kSand{0.78f, 0.71f, 0.52f, 1.f};
constexpr Color kBase{0.36f, 0.38f, 0.33f, 1.f};

// A rectangle spanning world x0..x1, z0..z1, drawn `scale` times smaller around `origin`.
void Area(GameObject* parent, const std::string& name, float x0, float z0, float x1, float z1, Color c,
          Vector2 origin = {}, float scale = 1.f) {
    Image* img = DefaultControls::CreateImage(parent, name, c);
    img->raycastTarget = false;
    const Vector2 centre{(x0 + x1) * 0.5f * kScale, (z0 + z1) * 0.5f * kScale};
    const Vector2 size{(x1 - x0) * kScale, (z1 - z0) * kScale};
    DefaultControls::Place(img->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, (centre - origin) * (1.f / scale),
                           size * (1.f / scale));
}

}  // namespace

void Draw(GameObject* picture) {
    Area(picture, "Mainland", -900, kCoastZ, 1500, 700, kLand);
    const float cityX1 = kCityX0 + kCityPitch * (kCityStreets - 1);
    const float cityZ1 = kCityZ0 + kCityPitch * (kCityStreets - 1);
    Area(picture, "City", kCityX0, kCityZ0, cityX1, cityZ1, kBlocks);
    Area(picture, "Park", -95, -270, 95, -80, kPark);
    Area(picture, "Harbour", -400, kCoastZ, 400, kCityZ0 - kRoad, Color(0.33f, 0.33f, 0.32f, 1.f));
    for (int i = 0; i < kCityStreets; ++i) {
        const float x = kCityX0 + kCityPitch * i, z = kCityZ0 + kCityPitch * i;
        Area(picture, "Avenue", x - kRoad * 0.5f, kCityZ0 - kRoad * 0.5f, x + kRoad * 0.5f, cityZ1 + kRoad * 0.5f,
             kStreet);
        Area(picture, "Street", kCityX0 - kRoad * 0.5f, z - kRoad * 0.5f, cityX1 + kRoad * 0.5f, z + kRoad * 0.5f,
             kStreet);
    }
    Area(picture, "Highway", kHighwayX0, kHighwayZ - kRoad * 0.7f, kHighwayX1, kHighwayZ + kRoad * 0.7f, kHighway);
    const float townX1 = kTownX0 + kTownPitch * (kTownStreets - 1);
    const float townZ1 = kTownZ0 + kTownPitch * (kTownStreets - 1);
    Area(picture, "Town", kTownX0, kTownZ0, townX1, townZ1, kBlocks);
    for (int i = 0; i < kTownStreets; ++i) {
        const float x = kTownX0 + kTownPitch * i, z = kTownZ0 + kTownPitch * i;
        Area(picture, "Town Street", x - kRoad * 0.5f, kTownZ0 - kRoad * 0.5f, x + kRoad * 0.5f,
             townZ1 + kRoad * 0.5f, kStreet);
        Area(picture, "Town Street", kTownX0 - kRoad * 0.5f, z - kRoad * 0.5f, townX1 + kRoad * 0.5f,
             z + kRoad * 0.5f, kStreet);
    }
    Area(picture, "Bridge", kBridgeX - kRoad * 0.6f, kBridgeZ1, kBridgeX + kRoad * 0.6f, kBridgeZ0, kHighway);
}

GameObject* IslandOverlay(GameObject* parent) {
    GameObject* overlay = DefaultControls::CreateUIObject("Island Map", parent);
    DefaultControls::Place(overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0.f, 0.f});
    // Children are laid out in the overlay's own units: minimap units / 2.99, measured
    // from the spot the HUD places the overlay at.
    Image* beach = DefaultControls::CreateImage(overlay, "Beach", kSand);
    beach->sprite = SpriteFactory::Get().Circle(256);
    beach->raycastTarget = false;
    const Vector2 centre = (kIslandCentre2 * kScale - kOverlayAt) * (1.f / kOverlayScale);
    const Vector2 radii = Vector2(kIslandRadiusX, kIslandRadiusZ) * (kScale / kOverlayScale);
    DefaultControls::Place(beach->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, centre, radii * 2.f);
    Image* grass = DefaultControls::CreateImage(overlay, "Grass", kLand);
    grass->sprite = SpriteFactory::Get().Circle(256);
    grass->raycastTarget = false;
    DefaultControls::Place(grass->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, centre, radii * 1.86f);
    Area(overlay, "Base", kBasePoint.x - kBaseHalf, kBasePoint.y - kBaseHalf, kBasePoint.x + kBaseHalf,
         kBasePoint.y + kBaseHalf, kBase, kOverlayAt, kOverlayScale);
    Area(overlay, "Base Road", kBridgeX - kRoad * 0.6f, kBasePoint.y + kBaseHalf, kBridgeX + kRoad * 0.6f,
         kIslandCentre.z + kIslandRadiusZ, kHighway, kOverlayAt, kOverlayScale);
    return overlay;
}

}  // namespace HudMiniMap

namespace HudMiniMap {

GameObject* PoliceCarIcon(GameObject* parent) {
    // A white car seen from above with a blue and a red lamp on its roof, nose up (the icon
    // turns with the car), on a dark outline so it reads over the streets.
    const auto piece = [](GameObject* on, const char* name, std::shared_ptr<Sprite> sprite, Color c, Vector2 at,
                          Vector2 size) {
        Image* img = DefaultControls::CreateImage(on, name, c);
        img->sprite = std::move(sprite);
        img->raycastTarget = false;
        DefaultControls::Place(img->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return img->gameObject();
    };
    SpriteFactory& sprites = SpriteFactory::Get();
    GameObject* icon = piece(parent, "Police Car Icon", sprites.RoundedRect(8), Color(0.04f, 0.06f, 0.12f, 1.f), {},
                             {12.f, 20.f});
    piece(icon, "Body", sprites.RoundedRect(8), Color::white, {}, {9.f, 17.f});
    piece(icon, "Windscreen", sprites.RoundedRect(4), Color(0.12f, 0.2f, 0.45f, 1.f), {0.f, 3.5f}, {7.f, 3.f});
    piece(icon, "Blue Lamp", sprites.Circle(32), Color(0.15f, 0.35f, 1.f, 1.f), {-2.f, -0.5f}, {3.5f, 3.5f});
    piece(icon, "Red Lamp", sprites.Circle(32), Color(1.f, 0.15f, 0.15f, 1.f), {2.f, -0.5f}, {3.5f, 3.5f});
    return icon;
}

}  // namespace HudMiniMap
