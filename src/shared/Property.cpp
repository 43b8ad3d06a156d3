/*
 * Converts the list of bought flags to and from its save record, and sizes the list for a world.
 */
#include "shared/Property.h"

#include <algorithm>

Property Property::ForWorld(int propertyCount) {
    Property p;
    // A world of 4 properties gets 10 flags, one of 12 gets 12.
    p.RealEstate.assign(static_cast<std::size_t>(std::max(kLength, propertyCount)), false);
    return p;
}

NrbfObject Property::ToObject() const {
    NrbfObject o(kClass);
    o.SetBoolArray("RealEstate", RealEstate);
    return o;
}

std::optional<Property> Property::FromObject(const NrbfObject& o) {
    if (Shape().ShapeDifference(o)) return std::nullopt;
    Property p;
    p.RealEstate = *o.GetBoolArray("RealEstate");
    return p;
}

const NrbfObject& Property::Shape() {
    static const NrbfObject shape = Property{}.ToObject();
    return shape;
}
