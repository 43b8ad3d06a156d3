#pragma once

// A picture cut out of a texture: the pixel rectangle it takes, its pivot, how many of its
// pixels make one canvas unit, and the border (left, bottom, right, top, pixels) that stays
// unstretched when a sliced image scales it (rounded panels keep their corners that way).
// Shared by every image and sprite renderer that shows it; a change through a setter counts
// in version(), which the images that keep their quads compare.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

class Texture2D;

class Sprite {
public:
    std::string name;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Pixels in the texture, lower-left origin.
    Rect rect() const { return rect_; }
    // A rectangle outside the texture is refused with a logged error.
    void SetRect(Rect r);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 p);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu);
    // x left, y bottom, z right, w top, pixels.
    Vector4 border() const { return border_; }
    void SetBorder(Vector4 b);
    // Counts the changes made through the setters above.
    std::uint64_t version() const { return version_; }
    // How many changes any sprite's setters made (in any context): while it stands, every
    // sprite's version does too.
    static std::uint64_t changes();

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
    Vector2 size() const { return rect_.size(); }

private:
    static bool Fits(const Texture2D& texture, Rect r);
    void Changed();

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    Vector4 border_;
    Vector2 textureSize_{1.f, 1.f};
    std::uint64_t version_ = 0;
};
