#pragma once

// The pieces the match's guns are built from. A gun is described once, in its own space (grip
// at the origin, barrel along +z, y up, metres), as coloured primitives: a still frame and a
// few named moving parts (magazine, pump, bolt, barrels, rocket, the thrown item). The same
// description makes the first-person model, the body's model, the loose copy and the HUD's
// side-on picture, so all four always show the same gun.
//
// Each piece list is merged into two vertex-coloured meshes (matte and shiny metal), made once
// per run and shared: a gun is a handful of draws, not fifty primitives.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

class Material;
class Mesh;
class Sprite;
class Transform;

namespace GunKit {

enum class Finish { Matte, Metal, Skin };

struct Piece {
    PrimitiveType type = PrimitiveType::Cube;
    Vector3 pos, scale{1.f, 1.f, 1.f}, euler;
    Color colour = Color::white;
    Finish finish = Finish::Matte;
};
using Pieces = std::vector<Piece>;

// A box of `size` metres.
Piece Box(Vector3 pos, Vector3 size, Color c, Vector3 euler = Vector3::zero, Finish f = Finish::Matte);
// A round bar `length` long and `radius` thick along the local z axis (then turned by `euler`).
Piece Tube(Vector3 pos, float radius, float length, Color c, Finish f = Finish::Metal, Vector3 euler = Vector3::zero);
// A ball `size` across on each axis.
Piece Ball(Vector3 pos, Vector3 size, Color c, Finish f = Finish::Matte, Vector3 euler = Vector3::zero);
// A capsule from a to b, `radius` thick (fingers, forearms, sleeves).
Piece Limb(Vector3 a, Vector3 b, float radius, Color c, Finish f = Finish::Skin);

// A moving part: its pivot and turn in the gun's space, its pieces in its own space.
struct Part {
    std::string name;
    Vector3 pivot, euler;
    Pieces pieces;
};

struct Shape {
    Pieces frame;
    std::vector<Part> parts;
    Vector3 muzzle;              // the barrel's end
    Vector3 eject;               // where spent cases leave
    Vector3 leftHand;            // the support hand's hold
    bool twoHanded = true;
    bool scoped = false;
    Vector3 scopeEye;            // behind the scope's rear lens, when scoped
    const Part* Find(const std::string& name) const;
};

// The model of `shape` under `parent`: "Frame" (and "Frame Metal") with the still pieces, one
// child per part with its meshes, and the empty points "Muzzle" and "Eject". `key` names the
// cached meshes ("gun 3"); skin pieces are left out (the arms bring their own material).
struct Built {
    Transform* root = nullptr;
    Transform* muzzle = nullptr;
    Transform* eject = nullptr;
    std::vector<std::pair<std::string, Transform*>> parts;
    Transform* Part(const std::string& name) const;
};
Built Build(const Shape& shape, const std::string& key, Transform* parent, const char* name);

// Merged meshes of one piece list by finish (null where the list has none of that finish).
struct Meshes {
    std::shared_ptr<Mesh> matte, metal, skin;
};
const Meshes& MeshesOf(const std::string& key, const Pieces& pieces);
// Puts the meshes of `pieces` on new children of `parent`; skin pieces take `skin` (their own
// material, so the arms can wear the player's skin texture); returns the skin renderer's object.
Transform* Attach(Transform* parent, const std::string& key, const Pieces& pieces,
                  const std::shared_ptr<Material>& skin = nullptr);

std::shared_ptr<Material> MatteMaterial();
std::shared_ptr<Material> MetalMaterial();

// The gun seen from its right side, barrel to the right, as a white silhouette for the HUD
// (every piece of the frame and parts, skin left out). Drawn once per run, a sprite per
// engine context.
std::shared_ptr<Sprite> Icon(const std::string& key, const Shape& shape);

// The box round every piece of the shape (frame and parts), in the gun's space.
void ShapeBounds(const Shape& shape, Vector3& min, Vector3& max);

}  // namespace GunKit
