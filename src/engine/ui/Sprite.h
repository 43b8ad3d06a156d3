#pragma once

// Sprites are shared by the canvas images and the world's sprite renderers, so they live
// with the renderer; this name stays for the interface code that includes it.
#include "engine/render/Sprite.h"
