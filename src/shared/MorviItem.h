#pragma once

// On every costume item model (a hat, glasses, facial hair, a beard): the picture its store
// button shows.

#include <memory>

#include "engine/core/Component.h"

class Sprite;

class MorviItem final : public Component {
public:
    std::shared_ptr<Sprite> uiSprite;
};
