#pragma once

// The static geometry of one world sub-scene, merged so the renderer draws a handful of big
// meshes instead of thousands of boxes. Faces are gathered per surface (one shared material
// each) and per square cell of the ground, centred on the origin: with the default size each
// city district is one cell, so one draw per surface, and a cell out of view is culled as a
// whole. The solid parts are gathered per cell into one triangle mesh collider. Emit() turns it all
// into objects under one root in the scene being built.
//
//   GeometryBatch g;
//   g.Box(Surface::Plain, {0, 1, 0}, {2, 2, 2}, Color::white);
//   g.Emit("City Centre");

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/fx/NightLights.h"
#include "content/world/WorldPalette.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;
class Mesh;
struct PhysicsMesh;

class GeometryBatch {
public:
    explicit GeometryBatch(float cellSize = 1000.f) : cellSize_(cellSize) {}

    // A flat four-cornered face seen from `normal`'s side; the corners go round the face in
    // either direction. With `solid` it is also part of the collider.
    void Quad(Surface s, const std::array<Vector3, 4>& p, const std::array<Vector2, 4>& uv, Color c,
              bool solid = false);
    // The same with a colour per corner (smooth ground shading).
    void Quad(Surface s, const std::array<Vector3, 4>& p, const std::array<Vector2, 4>& uv,
              const std::array<Color, 4>& c, bool solid = false);
    void Triangle(Surface s, const std::array<Vector3, 3>& p, const std::array<Vector2, 3>& uv, Color c,
                  bool solid = false);
    // An axis-aligned box turned `yaw` degrees about its centre; texture coordinates run one
    // unit per `uvMetres` along each face. Solid by default.
    void Box(Surface s, Vector3 centre, Vector3 size, Color c, bool solid = true, float yaw = 0.f,
             float uvMetres = 1.f);
    // The same without a bottom face (things standing on the ground).
    void Block(Surface s, Vector3 centre, Vector3 size, Color c, bool solid = true, float yaw = 0.f,
               float uvMetres = 1.f);
    // An upright prism of `sides` faces (a cheap cylinder), centred on `base` at its foot.
    void Column(Surface s, Vector3 base, float radius, float height, int sides, Color c,
                bool solid = true);
    // A cone of `sides` faces standing on `base`.
    void Cone(Surface s, Vector3 base, float radius, float height, int sides, Color c);
    // A faceted ball (flat-shaded, low-poly) with radii per axis.
    void Ball(Surface s, Vector3 centre, Vector3 radii, Color c, int rings = 4, int segments = 7);
    // A square beam of `thickness` from a to b, in any direction.
    void Beam(Surface s, Vector3 a, Vector3 b, float thickness, Color c, bool solid = false);
    // Collider only: a box nobody sees (kerbs under merged faces, invisible walls).
    // `ground` is the kind of ground its top is for tyres (Plain: none in particular).
    void SolidBox(Vector3 centre, Vector3 size, float yaw = 0.f, Surface ground = Surface::Plain);
    // Walkable for the navigation bake only: ground that belongs to a neighbouring sub-scene,
    // laid under this one's bake so its mesh reaches the seam instead of stopping short.
    void NavQuad(const std::array<Vector3, 4>& p);
    // While on, solid faces of plain surfaces are open ground (a heightfield of fields and
    // beach) rather than roofs and walls: they go in a collider of their own, "Solid Ground".
    void SetPlainGround(bool on) { plainGround_ = on; }
    // A lamp, lit window or signal that glows after dark (and lights the ground when it has a
    // range); placed with its cell.
    void AddNightLight(const NightLight& light);

    int triangleCount() const;
    int solidTriangleCount() const;

    // Every face of surface `s` as one mesh (for small shared props), leaving the rest.
    std::shared_ptr<Mesh> TakeMesh(Surface s, const std::string& name);

    // Makes one object per cell under a new root named `rootName`: a child per surface with
    // a mesh renderer, a child "Solid" with the cell's mesh collider (road, pavement, grass and
    // steel in colliders of their own, "Solid Road" and so on, marked with their ground kind
    // for tyres) and a child "Walkable"
    // with its bake-only ground. Road, pavement, grass and open ground are tagged "Ground":
    // what an aeroplane may set its wheels on (roofs, walls and steel are obstacles to it).
    // Returns the root.
    GameObject* Emit(const std::string& rootName);

private:
    struct Part {
        std::vector<Vector3> v, n;
        std::vector<Vector2> uv;
        std::vector<Color> c;
        std::vector<int> t;
    };
    struct Cell {
        std::map<Surface, Part> parts;
        struct Solid {
            std::vector<Vector3> v;
            std::vector<int> t;
        };
        std::map<Surface, Solid> solids;  // by ground kind (GroundOf)
        Solid openGround;                 // plain faces added under SetPlainGround
        std::vector<Vector3> navV;
        std::vector<int> navT;
        std::vector<NightLight> lights;
    };
    using CellKey = std::pair<int, int>;

    bool plainGround_ = false;

    Cell& CellAt(Vector3 p);
    void AddSolid(Cell& cell, Surface s, const Vector3* p, int count);
    // One flat face of `count` corners (a fan from the first) in the cell holding `centre`.
    void Face(Surface s, const Vector3* p, const Vector2* uv, const Color* c, int count, Vector3 normal, Vector3 centre,
              bool solid);
    void BoxFaces(Surface s, Vector3 centre, Vector3 size, Color c, bool solid, float yaw, float uvMetres,
                  bool bottom);

    float cellSize_;
    std::map<CellKey, Cell> cells_;
};
