/*
 * Turns the balance into a serialised record and back, refusing a record whose shape differs from
 * that of a default Money.
 */
#include "shared/Money.h"

NrbfObject Money::ToObject() const {
    NrbfObject o(kClass);
    o.SetInt("TotalMoney", TotalMoney);
    return o;
}

std::optional<Money> Money::FromObject(const NrbfObject& o) {
    if (Shape().ShapeDifference(o)) return std::nullopt;
    return Money{*o.GetInt("TotalMoney")};
}

const NrbfObject& Money::Shape() {
    static const NrbfObject shape = Money{}.ToObject();
    return shape;
}
