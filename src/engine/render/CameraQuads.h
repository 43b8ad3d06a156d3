#pragma once

// Camera-facing quads gathered into one mesh per view: particles, lamp halos and whatever
// else draws many small sprites in a single draw. Squares, or streaks stretched along an axis.

#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Camera;
class Mesh;

class CameraQuads {
public:
    CameraQuads(const Camera& camera, std::size_t reserve);

    // A quad of half-size `half` (metres) centred on `centre`, tinted `colour`.
    void Add(Vector3 centre, float half, Color colour);
    // A quad stretched along `halfAxis` (centre to one end, metres), `halfWidth` wide across
    // it, turned about that axis to face `eye` as far as it can: a streak.
    void AddStretched(Vector3 centre, Vector3 halfAxis, float halfWidth, Vector3 eye, Color colour);
    bool empty() const { return v_.empty(); }
    // Hands the gathered quads to `mesh`, replacing what it held.
    void MoveInto(Mesh& mesh);

private:
    Vector3 right_, up_, facing_;
    std::vector<Vector3> v_, n_;
    std::vector<Vector2> uv_;
    std::vector<Color> c_;
    std::vector<int> t_;
};
