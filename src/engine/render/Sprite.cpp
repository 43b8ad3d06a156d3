/*
 * Cuts sprites out of textures and counts the changes made to them. FromTexture and Load both end
 * in Create, which logs an error and returns null for a missing texture or a rectangle that fails
 * Fits. The setters store a value that differs and then call Changed, which raises the sprite's
 * own version and a counter shared by the whole process.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/math/SameBits.h"
#include "engine/render/Texture2D.h"

namespace {
// Shared by every context, as sprites may be: a change in one only makes the others look again.
std::atomic<std::uint64_t> gSpriteChanges{0};
}  // namespace

// Relaxed order gives a count and nothing more: reading a new value does not by itself make
// another thread's writes to a sprite visible.
std::uint64_t Sprite::changes() { return gSpriteChanges.load(std::memory_order_relaxed); }

void Sprite::Changed() {
    ++version_;
    gSpriteChanges.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite::Create without a texture");
        return nullptr;
    }
    if (!Fits(*texture, rect)) {
        Debug::LogErrorF("Sprite::Create: rectangle outside the texture \"", texture->name, "\"");
        return nullptr;
    }
    const Vector2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    s->name = s->texture_->name;
    s->textureSize_ = size;
    return s;
}

bool Sprite::Fits(const Texture2D& texture, Rect r) {
    const Vector2 size{static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    // The edges may touch the texture's: in a texture 64 wide, x 32 with width 32 ends at 64 and
    // passes, width 33 does not.
    return r.xMin() >= 0.f && r.yMin() >= 0.f && r.xMax() <= size.x && r.yMax() <= size.y && r.width > 0.f &&
           r.height > 0.f;
}

void Sprite::SetRect(Rect r) {
    // Setting the same rectangle again stops here, so neither counter moves. A rectangle refused
    // below leaves the old one in place and counts no change either.
    if (SameBits(r, rect_)) return;
    if (!texture_ || !Fits(*texture_, r)) {
        Debug::LogErrorF("Sprite::SetRect: rectangle outside the texture of \"", name, "\"");
        return;
    }
    rect_ = r;
    Changed();
}

void Sprite::SetPivot(Vector2 p) {
    if (AssignBits(pivot_, p)) Changed();
}

void Sprite::SetPixelsPerUnit(float ppu) {
    if (AssignBits(pixelsPerUnit_, ppu)) Changed();
}

void Sprite::SetBorder(Vector4 b) {
    if (AssignBits(border_, b)) Changed();
}

Rect Sprite::uvRect() const {
    // Divided by the texture size noted in Create: 64, 0, 32, 32 in a 128 by 64 texture gives 0.5,
    // 0, 0.25, 0.5.
    return {rect_.x / textureSize_.x, rect_.y / textureSize_.y, rect_.width / textureSize_.x,
            rect_.height / textureSize_.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite::FromTexture without a texture");
        return nullptr;
    }
    // The size is read before the texture is moved into Create, as the pointer is null afterwards.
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
    // The stem drops folder and extension, "ui/panel.png" giving "panel". It is set before Create,
    // which copies the texture's name to the sprite.
    texture->name = std::filesystem::path(path).stem().string();
    const Rect all(0.f, 0.f, static_cast<float>(texture->width()),
                   static_cast<float>(texture->height()));
    return Create(std::move(texture), all, {0.5f, 0.5f}, pixelsPerUnit, border);
}
