/*
 * Looks a sprite up by map id in a per-context cache; on a miss it has the map's own layout drawn
 * into a texture and wraps the whole texture as the sprite.
 */
#include "content/online/maps/MapPictures.h"

#include <array>

#include "content/online/maps/JackStreet.h"
#include "content/online/maps/NoobTown.h"
#include "engine/core/Engine.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace MapPictures {
namespace {

struct Made {
    std::array<std::shared_ptr<Sprite>, 3> sprites;
};
ContextLocal<Made> gMade;

std::shared_ptr<Texture2D> Draw(int mapId) {
    switch (mapId) {
        case 0: return NoobTown::Picture(kPixels);
        case 1: return JackStreet::Picture(kPixels);
        default: return nullptr;  // the playground's picture comes with its map
    }
}

}  // namespace

std::shared_ptr<Sprite> For(int mapId) {
    // The check has to come before the lookup, since the id indexes a three-slot array.
    if (mapId < 0 || mapId >= 3) return nullptr;
    std::shared_ptr<Sprite>& s = gMade.get().sprites[static_cast<std::size_t>(mapId)];
    if (s) return s;
    std::shared_ptr<Texture2D> texture = Draw(mapId);
    // Null is not cached, so a map without a picture reaches Draw again on each call.
    if (!texture) return nullptr;
    const float side = static_cast<float>(kPixels);
    s = Sprite::Create(texture, Rect(0.f, 0.f, side, side));
    return s;
}

}  // namespace MapPictures
