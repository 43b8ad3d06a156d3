// The match HUD's full map (the city's panel, showing the room's map at the full map's scale
// with the player's arrow, the waypoint pin, zoom, recentre and close), the context buttons
// beside the fire button, and the earned-money text.

#include <array>

#include "content/hud/HudContextButtons.h"
#include "content/hud/HudKit.h"
#include "content/hud/HudMapPanel.h"
#include "content/hud/MapPicture.h"
#include "content/online/MatchHudParts.h"
#include "content/online/maps/MapPictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"

namespace MatchHudParts {
namespace {

using DC = DefaultControls;
using namespace HudKit;

struct MapLook {
    const char* title;
    float centreX;  // world x at the middle of the map's picture, m
    Color ground;
};
// By map id; Noob Town lies 1000 m east of the world origin.
constexpr std::array<MapLook, 3> kMaps = {{
    {"NOOB TOWN", 1000.f, Color(0.28f, 0.42f, 0.26f, 1.f)},
    {"JACK'S STREET", 0.f, Color(0.24f, 0.26f, 0.3f, 1.f)},
    {"PARKOUR PLAYGROUND", 0.f, Color(0.32f, 0.3f, 0.22f, 1.f)},
}};
// The minimap's pictures are 600 units at 1.285 units a metre.
constexpr float kPictureMetres = 600.f / 1.285f;

int RoomMap() {
    const LumoManager* lumo = LumoManager::Instance();
    const int id = lumo ? lumo->selectedMapId : 1;
    return id >= 0 && id < static_cast<int>(kMaps.size()) ? id : 1;
}

HudMapPanel::Drawing MatchDrawing(int mapId) {
    const MapLook& look = kMaps[static_cast<std::size_t>(mapId)];
    const float u = MapPicture::kFullMapScale;
    const float side = kPictureMetres * u;
    // The backing runs well past the map so a drag never shows the panel's edge.
    return {look.title, {side * 3.f, side * 3.f}, look.ground * 0.7f + Color(0.f, 0.f, 0.f, 0.3f),
            [mapId, look, u, side](GameObject* drawing) {
                Image* picture = DC::CreateImage(drawing, "Town", look.ground);
                picture->SetRaycastTarget(false);
                const Vector2 at = MapPicture::kFullMapOrigin + Vector2(look.centreX * u, 0.f);
                DC::Place(picture->gameObject(), kCentre, kCentre, at, {side, side});
                if (auto sprite = MapPictures::For(mapId)) {
                    picture->SetSprite(sprite);
                    picture->SetColor(Color::white);
                }
            }};
}

}  // namespace

void FullMap(GameObject* canvas, MPUIManager& ui) {
    // Above the weapon bar and the health card, left of the aim and jump buttons.
    HudContextButtons::Build(canvas, ui, {-392.f, 130.f});
    Text* earned = Label(canvas, "Money Added", "", 26, TextAnchor::MiddleCenter, kTop, kCentre, {0.f, -196.f},
                         {300.f, 34.f}, true, kGold);
    Shade(earned, 1.5f, 0.6f);
    ui.moneyAddedText = earned;
    HudMapPanel::Build(canvas, ui, MatchDrawing(RoomMap()));
}

}  // namespace MatchHudParts
