#pragma once

// The materials effects get when content gives them none, one set per engine context:
// a soft round dot for particles and a plain blended white for lines and trails.

#include <memory>

class Material;

class DefaultMaterials {
public:
    static std::shared_ptr<Material> Particle();
    static std::shared_ptr<Material> Line();
    // World sprites: blended, both sides drawn; unlit ("Sprites/Default") or lit by the sun
    // and lamps ("Sprites/Diffuse").
    static std::shared_ptr<Material> Sprite(bool lit);
};
