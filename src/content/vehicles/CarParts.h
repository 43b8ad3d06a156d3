#pragma once

// Small builders the cars share: coloured body pieces, tinted glass, and the rim mesh (barrel,
// face, spokes and hub cap merged into one mesh on the rim object, so a knocked-off wheel's
// copy shows a rim inside its tyre like the mounted one).

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

class GameObject;
class Material;
class Mesh;
class Transform;

namespace CarParts {

inline const Color kTrim(0.13f, 0.13f, 0.14f);
inline const Color kChrome(0.78f, 0.79f, 0.8f);
inline const Color kRubber(0.08f, 0.08f, 0.09f);
inline const Color kSteel(0.42f, 0.43f, 0.45f);
inline const Color kHeadlight(1.f, 0.96f, 0.78f);
inline const Color kTailLight(0.85f, 0.05f, 0.05f);

std::shared_ptr<Material> Glass();

// A primitive without a collider under `parent`, posed in its local space; `shadows` makes it
// cast them (the body shell does, small trim does not).
GameObject* Piece(PrimitiveType type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Vector3 euler,
                  const std::shared_ptr<Material>& mat, bool shadows = true);

// An invisible box collider under `root`.
void BoxCollider(Transform* root, const char* name, Vector3 centre, Vector3 size);

struct RimStyle {
    float radius = 0.22f, width = 0.2f;  // of the rim barrel, metres
    float faceAt = 0.12f;                // the face's distance out along the axle
    int spokes = 5;
    Color face = kSteel, spoke = kTrim, hub = kChrome;
};

// The rim in the rim object's space (axle along z, face towards +z), coloured by vertex so one
// white material draws it. A new mesh each call.
std::shared_ptr<Mesh> RimMesh(const RimStyle& style);

// The white rim material the vertex-coloured rim is drawn with (it can glow).
std::shared_ptr<Material> RimPaint();

// A tailpipe whose tip is at `tip` (root space), blowing along `blowing`: an object named
// "Exhaust" facing that way, where the exhaust flames come out, with a short chrome pipe
// behind the tip.
Transform* Exhaust(Transform* root, Vector3 tip, Vector3 blowing, float radius = 0.05f);

}  // namespace CarParts
