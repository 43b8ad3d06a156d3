/*
 * Builds a sprite from a texture it shares ownership of and a rectangle on it, and gives that
 * rectangle scaled by textureSize_.
 */
#include "engine/ui/Sprite.h"

#include "engine/app/Debug.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    // A missing texture is logged and gives null, so callers must check the result.
    if (!texture) {
        Debug::LogError("Sprite::Create without a texture");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->border = border;
    s->textureSize_ = rect.max();
    return s;
}

Rect Sprite::uvRect() const {
    return {rect.x / textureSize_.x, rect.y / textureSize_.y, rect.width / textureSize_.x,
            rect.height / textureSize_.y};
}
