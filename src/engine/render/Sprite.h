#pragma once

// A picture cut out of a texture: the pixel rectangle it takes, its pivot, how many of its
// pixels make one canvas unit, and the border (left, bottom, right, top, pixels) that stays
// unstretched when a sliced image scales it (rounded panels keep their corners that way).
// Shared by every image and sprite renderer that shows it.

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

class Texture2D;

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                     // pixels in the texture, lower-left origin
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    Vector4 border;                // x left, y bottom, z right, w top, pixels

    // The sprite covering `rect` of `texture`; null (and an error) without a texture or
    // with a rectangle outside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f, Vector4 border = {});

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture,
                                               Vector4 border = {});

    // A PNG (or JPEG) file as one sprite named after the file; null and a logged error when
    // the file is missing or not an image.
    static std::shared_ptr<Sprite> Load(const std::string& path, Vector4 border = {},
                                        float pixelsPerUnit = 100.f);

    // rect in 0..1 texture coordinates.
    Rect uvRect() const;
    Vector2 size() const { return rect.size(); }

private:
    Vector2 textureSize_{1.f, 1.f};
};
