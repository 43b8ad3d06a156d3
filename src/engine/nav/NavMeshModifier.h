#pragma once

// Changes how the navigation bake treats an object and its children (down to the next
// modifier): leaves their geometry out, or gives it another area ("Not Walkable" for a roof
// the agents must not use, water, a fenced lawn).

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"

class NavMeshModifier final : public Behaviour {
public:
    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = NavMesh::kWalkableArea;

    // The area geometry under `modifier` bakes with: its own area unless the modifier, when
    // present and enabled, overrides it; -1 when the modifier leaves the geometry out.
    static int AreaFor(const NavMeshModifier* modifier, int ownArea);
};
