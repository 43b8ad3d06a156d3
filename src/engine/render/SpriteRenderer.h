#pragma once

// A flat picture in the world: a sprite (a rectangle of a texture) on a quad sized by the
// sprite's pixels per unit and placed by its pivot, tinted by `color`, flipped on either
// axis, facing along the object's forward axis or turned to the camera, lit or unlit. The
// people's eyes and mouths blink and change through it, and world markers use it. Blended:
// sprites at the same distance draw in `sortingOrder`. The material (shared, so a tint set on
// it reaches every sprite drawn with it) shows the sprite's texture in place of its own
// "_MainTex".
//
//   auto* eye = go->AddComponent<SpriteRenderer>();
//   eye->sprite = openEye;
//   eye->facing = SpriteFacing::Camera;

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

class Sprite;

enum class SpriteFacing {
    Fixed,           // the picture looks out along the object's -z (its back), like a quad
    Camera,          // always square to the camera
    CameraUpright,   // turns about the world's up axis only (signs, people's markers)
};

class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    std::shared_ptr<Sprite> sprite;  // nothing is drawn without one
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
    SpriteFacing facing = SpriteFacing::Fixed;
    // With no material of its own, the sprite takes the shared unlit sprite material, or the
    // lit one with this set (checked when drawn).
    bool lit = false;

    // World size of the picture before the object's scale, metres.
    Vector2 size() const;

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

protected:
    void Awake() override;

private:
    void BuildQuad(Mesh& mesh) const;
    Matrix4x4 Placement(const Camera& camera) const;
};
