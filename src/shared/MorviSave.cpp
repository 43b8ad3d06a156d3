/*
 * Copies a costume to and from a nested save record. One table of name and member-pointer pairs
 * drives both directions, so writing and reading cannot disagree on a name.
 */
#include "shared/MorviSave.h"

#include <array>
#include <cstdint>

namespace {

// The members in the order the file holds them; the names are the file's too.
struct CostumeMember {
    const char* name;
    std::int32_t Costume::*field;
};
constexpr std::array<CostumeMember, 8> kMembers = {{
    {"hatId", &Costume::hatId},
    {"eyewearId", &Costume::eyewearId},
    {"facialHair", &Costume::facialHair},
    {"beardId", &Costume::beardId},
    {"skinId", &Costume::skinId},
    {"shirtId", &Costume::shirtId},
    {"pantId", &Costume::pantId},
    {"shoesId", &Costume::shoesId},
}};

}  // namespace

NrbfObject MorviSave::ToObject() const {
    NrbfObject costume(kCostumeClass);
    for (const CostumeMember& m : kMembers) costume.SetInt(m.name, myCostume.*m.field);
    NrbfObject o(kClass);
    o.SetObject("myCostume", std::move(costume));
    return o;
}

std::optional<MorviSave> MorviSave::FromObject(const NrbfObject& o) {
    if (Shape().ShapeDifference(o)) return std::nullopt;
    // The shape check above is what allows the nested object and its integers to be dereferenced
    // untested.
    const NrbfObject* costume = o.GetObject("myCostume");
    MorviSave s;
    for (const CostumeMember& m : kMembers) s.myCostume.*m.field = *costume->GetInt(m.name);
    return s;
}

const NrbfObject& MorviSave::Shape() {
    // Built once, on first use; a row added to kMembers changes this shape too.
    static const NrbfObject shape = MorviSave{}.ToObject();
    return shape;
}
