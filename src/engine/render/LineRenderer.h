#pragma once

// A line through a list of points, drawn as a strip that always faces the camera, with
// width and colour blended from the first point to the last. Points are in world space, or
// in the object's space with useWorldSpace off. Unlit and blended by default.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

class LineRenderer final : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other) = default;

    float startWidth = 0.1f;  // metres
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int n);
    Vector3 GetPosition(int i) const;  // outside the list: zero
    void SetPosition(int i, Vector3 p);  // outside the list: ignored (and logged)
    void SetPositions(std::vector<Vector3> points) {
        positions_ = std::move(points);
        ++pointsVersion_;
    }
    const std::vector<Vector3>& positions() const { return positions_; }

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

protected:
    void Awake() override;

private:
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> positions_;
    // Culling asks for the box every frame and most lines (a net, a rope) keep their points:
    // the box around the points is kept until a point is set again.
    std::uint64_t pointsVersion_ = 1;  // moves with every change of the points
    mutable std::uint64_t pointBoxFor_ = 0;  // 0: none kept
    mutable Bounds pointBox_;
};
