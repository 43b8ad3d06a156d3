#pragma once

// The match HUD's minimap pictures of the maps, drawn top-down from each map's own layout at
// the minimap's scale (1.285 units a metre, a 600-unit picture): made once per engine
// context and shared. Null for a map that has no drawn picture yet.

#include <memory>

class Sprite;

namespace MapPictures {

inline constexpr int kPixels = 512;  // about 0.9 m a pixel

std::shared_ptr<Sprite> For(int mapId);

}  // namespace MapPictures
