/*
 * Converts the record to and from a serial object, checking input against a default record's own
 * output.
 */
#include "shared/GunSave.h"

#include <algorithm>

GunSave GunSave::ForShop(int gunCount) {
    GunSave s;
    // 9 guns still get 15 slots; 20 get 20.
    const std::size_t n = static_cast<std::size_t>(std::max(kLength, gunCount));
    s.boughtGuns.assign(n, false);
    s.ammo.assign(n, 0);
    return s;
}

NrbfObject GunSave::ToObject() const {
    NrbfObject o(kClass);
    o.SetBoolArray("boughtGuns", boughtGuns);
    o.SetIntArray("ammo", ammo);
    return o;
}

std::optional<GunSave> GunSave::FromObject(const NrbfObject& o) {
    // Must come first: the dereferences below need both arrays present.
    if (Shape().ShapeDifference(o)) return std::nullopt;
    GunSave s;
    s.boughtGuns = *o.GetBoolArray("boughtGuns");
    s.ammo = *o.GetIntArray("ammo");
    return s;
}

const NrbfObject& GunSave::Shape() {
    static const NrbfObject shape = GunSave{}.ToObject();
    return shape;
}
