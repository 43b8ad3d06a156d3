/*
 * Settles a geometry's bake area from its modifier's flags.
 */
#include "engine/nav/NavMeshModifier.h"

int NavMeshModifier::AreaFor(const NavMeshModifier* modifier, int ownArea) {
    if (!modifier || !modifier->enabled()) return ownArea;
    // Tested first: exclusion wins even with overrideArea set.
    if (modifier->ignoreFromBuild) return -1;
    return modifier->overrideArea ? modifier->area : ownArea;
}
