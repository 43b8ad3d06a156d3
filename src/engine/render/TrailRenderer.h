#pragma once

// A ribbon left behind a moving object: a point is dropped whenever the object has moved
// `minVertexDistance` from the last one, and each point fades out `time` seconds after it
// was dropped. Width and colour blend from the object (start) to the oldest point (end).

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

class TrailRenderer final : public Renderer {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& other) = default;

    float time = 5.f;               // seconds a point lives
    float startWidth = 1.f;         // metres, at the object
    float endWidth = 0.f;           // at the oldest point
    float widthMultiplier = 1.f;
    Color startColor = Color::white;
    Color endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;  // metres
    bool emitting = true;            // false: no new points, the old ones still fade

    // Dropped points still alive, oldest first (the object's own position is not one).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const;
    void Clear() { points_.clear(); }

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        Vector3 pos;
        float born;
    };
    std::vector<Point> points_;
    Vector3 lastDrop_;
    bool dropped_ = false;  // a point was dropped since the trail was switched on
};
