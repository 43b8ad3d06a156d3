#include "engine/render/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/render/Texture2D.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite::Create without a texture");
        return nullptr;
    }
    const Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (rect.xMin() < 0.f || rect.yMin() < 0.f || rect.xMax() > size.x || rect.yMax() > size.y ||
        rect.width <= 0.f || rect.height <= 0.f) {
        Debug::LogErrorF("Sprite::Create: rectangle outside the texture \"", texture->name, "\"");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    s->border = border;
    s->name = s->texture->name;
    s->textureSize_ = size;
    return s;
}

Rect Sprite::uvRect() const {
    return {rect.x / textureSize_.x, rect.y / textureSize_.y, rect.width / textureSize_.x,
            rect.height / textureSize_.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite::FromTexture without a texture");
        return nullptr;
    }
    const Rect all(0.f, 0.f, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height()));
    return Create(std::move(texture), all, {0.5f, 0.5f}, 100.f, border);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, Vector4 border, float pixelsPerUnit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogErrorF("Sprite::Load: cannot open \"", path, "\"");
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) {
        Debug::LogErrorF("Sprite::Load: \"", path, "\" is not a PNG or JPEG image");
        return nullptr;
    }
    texture->name = std::filesystem::path(path).stem().string();
    const Rect all(0.f, 0.f, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height()));
    return Create(std::move(texture), all, {0.5f, 0.5f}, pixelsPerUnit, border);
}
