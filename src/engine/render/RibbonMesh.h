#pragma once

// Builds the camera-facing strips that lines and trails draw: two vertices per point,
// spread sideways across the view, with width and colour blended from start to end.

#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class Mesh;

class RibbonMesh {
public:
    // `points` in world space; `along` is each point's place on the strip, 0 (start) to 1
    // (end). Fewer than two points empties the mesh.
    static void Build(Mesh& mesh, std::span<const Vector3> points, std::span<const float> along,
                      float startWidth, float endWidth, Color startColor, Color endColor,
                      Vector3 cameraPos, bool loop);
};
