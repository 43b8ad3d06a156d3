#pragma once

// The built-in shapes, sized as the game's content expects: a 1 m cube, a sphere 1 m across,
// a capsule and a cylinder 2 m tall and 1 m across (along y), a 10 m x 10 m ground plane
// facing up, a 1 m quad facing -z and a cone 1 m tall and 1 m across. All are centred on
// their origin (the plane and quad lie through it). Meshes are shared per engine context;
// ask a MeshFilter for mesh() before deforming one.

#include <memory>
#include <string>

#include "engine/math/Vector3.h"

class GameObject;
class Mesh;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Cone };

class Primitives {
public:
    static std::shared_ptr<Mesh> GetMesh(PrimitiveType type);
    // A new mesh (not shared) of the shape.
    static std::shared_ptr<Mesh> Build(PrimitiveType type);
    // A game object with a MeshFilter and a MeshRenderer with a white lit material of its own.
    // Colliders are not added here (the physics layer's).
    static GameObject* CreatePrimitive(PrimitiveType type, std::string name = "");
    // A new box of `size` metres centred on its origin, each face a grid of `divisions` x
    // `divisions` quads (at least 1), so it can be dented smoothly: 6·(divisions+1)² vertices,
    // hard edges (each face its own vertices).
    static std::shared_ptr<Mesh> GridBox(Vector3 size, int divisions);
    // The same with its own count of divisions along x, y and z (each at least 1).
    static std::shared_ptr<Mesh> GridBox(Vector3 size, int nx, int ny, int nz);
    static const char* Name(PrimitiveType type);
};
