#include "content/hud/HudMiniMap.h"

#include <memory>
#include <string>

#include "content/hud/MapPicture.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"

namespace HudMiniMap {

void Draw(GameObject* picture, std::shared_ptr<Texture2D> ground) {
    picture->AddComponent<MapFrame>([](MapFrame& f) { f.unitsPerMetre = WorldLayout::kMiniMapScale; });
    if (ground) MapPicture::LayGround(picture, std::move(ground), MapPicture::kMainlandExtent, WorldLayout::kMiniMapScale, {});
    MapPicture::Lay(picture, MapPicture::Mainland(), WorldLayout::kMiniMapScale, {});
}

GameObject* IslandOverlay(GameObject* parent) {
    GameObject* overlay = DefaultControls::CreateUIObject("Island Map", parent);
    DefaultControls::Place(overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0.f, 0.f});
    // The drawing is laid at a unit a metre round the world origin; its fit scales and moves
    // it onto the island of whichever map picture the overlay is placed on.
    GameObject* drawing = DefaultControls::CreateUIObject("Drawing", overlay);
    DefaultControls::Place(drawing, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0.f, 0.f});
    drawing->AddComponent<MapOverlayFit>();
    MapPicture::Lay(drawing, MapPicture::Island(), 1.f, {});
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
        img->SetSprite(std::move(sprite));
        img->SetRaycastTarget(false);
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
