/*
 * Keeps a record as a flat list of named values in first-Set order, with nested objects owned
 * through pointers. Setters all go through Set and getters through Find, both linear searches by
 * name, so a name occurs once at most. Copying, comparing and shape checking recurse into the
 * nested objects, because the pointers themselves say nothing about content.
 */
#include "engine/serial/NrbfObject.h"

#include <type_traits>

namespace {
// Nested objects are owned, so a copy of a record copies its whole tree.
NrbfObject::Value Clone(const NrbfObject::Value& v) {
    return std::visit(
        [](const auto& x) -> NrbfObject::Value {
            using T = std::decay_t<decltype(x)>;
            // The pointer is dereferenced, so an object member must not hold null; SetObject
            // creates one each time.
            if constexpr (std::is_same_v<T, std::unique_ptr<NrbfObject>>) {
                return std::make_unique<NrbfObject>(*x);
            } else {
                return x;
            }
        },
        v);
}
}  // namespace

NrbfObject::NrbfObject(const NrbfObject& other) : className_(other.className_) {
    members_.reserve(other.members_.size());
    for (const Member& m : other.members_) members_.push_back({m.name, Clone(m.value)});
}

NrbfObject& NrbfObject::operator=(const NrbfObject& other) {
    // The copy is finished before the old members go, so assigning from an object nested inside
    // this one works, and a copy that throws leaves this one as it was.
    if (this != &other) *this = NrbfObject(other);
    return *this;
}

void NrbfObject::Set(std::string_view name, Value v) {
    for (Member& m : members_) {
        if (m.name == name) {
            // Replaced where it stands: setting A, B, then A again keeps the order A, B.
            m.value = std::move(v);
            return;
        }
    }
    members_.push_back({std::string(name), std::move(v)});
}

const NrbfObject::Member* NrbfObject::Find(std::string_view name) const {
    for (const Member& m : members_) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

std::optional<bool> NrbfObject::GetBool(std::string_view name) const {
    const Member* m = Find(name);
    // Checked first because std::get throws when the variant holds another type.
    if (!m || m->type() != Type::Boolean) return std::nullopt;
    return std::get<bool>(m->value);
}

std::optional<std::int32_t> NrbfObject::GetInt(std::string_view name) const {
    const Member* m = Find(name);
    if (!m || m->type() != Type::Int32) return std::nullopt;
    return std::get<std::int32_t>(m->value);
}

const std::vector<bool>* NrbfObject::GetBoolArray(std::string_view name) const {
    const Member* m = Find(name);
    // The result points into members_, so a later Set may leave it dangling: adding a name can
    // move the whole list.
    return m ? std::get_if<std::vector<bool>>(&m->value) : nullptr;
}

const std::vector<std::int32_t>* NrbfObject::GetIntArray(std::string_view name) const {
    const Member* m = Find(name);
    return m ? std::get_if<std::vector<std::int32_t>>(&m->value) : nullptr;
}

const NrbfObject* NrbfObject::GetObject(std::string_view name) const {
    const Member* m = Find(name);
    if (!m) return nullptr;
    const auto* p = std::get_if<std::unique_ptr<NrbfObject>>(&m->value);
    return p ? p->get() : nullptr;
}

std::optional<std::string> NrbfObject::ShapeDifference(const NrbfObject& other) const {
    if (other.className_ != className_) {
        return "class is '" + other.className_ + "', expected '" + className_ + "'";
    }
    if (other.members_.size() != members_.size()) {
        return "class '" + className_ + "' has " + std::to_string(other.members_.size()) +
               " members, expected " + std::to_string(members_.size());
    }
    // Both lists have the same length here, so one index serves both.
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& want = members_[i];
        const Member& got = other.members_[i];
        if (got.name != want.name) {
            return "member " + std::to_string(i) + " of '" + className_ + "' is '" + got.name +
                   "', expected '" + want.name + "'";
        }
        // Must come before the nested comparison, whose std::get on both sides relies on equal
        // types.
        if (got.type() != want.type()) {
            return "member '" + want.name + "' of '" + className_ + "' is " + TypeName(got.type()) +
                   ", expected " + TypeName(want.type());
        }
        if (want.type() == Type::Object) {
            const auto& a = std::get<std::unique_ptr<NrbfObject>>(want.value);
            const auto& b = std::get<std::unique_ptr<NrbfObject>>(got.value);
            // The first difference found ends the search, and its text names the nested class, not
            // the path to it.
            if (auto why = a->ShapeDifference(*b)) return why;
        }
    }
    return std::nullopt;
}

bool NrbfObject::operator==(const NrbfObject& other) const {
    if (className_ != other.className_ || members_.size() != other.members_.size()) return false;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& a = members_[i];
        const Member& b = other.members_[i];
        if (a.name != b.name || a.type() != b.type()) return false;
        // Comparing the variants directly would compare the addresses of nested objects, and two
        // equal trees would then differ.
        if (a.type() == Type::Object) {
            if (!(*std::get<std::unique_ptr<NrbfObject>>(a.value) ==
                  *std::get<std::unique_ptr<NrbfObject>>(b.value))) {
                return false;
            }
        } else if (a.value != b.value) {
            return false;
        }
    }
    return true;
}

const char* NrbfObject::TypeName(Type t) {
    switch (t) {
        case Type::Boolean:
            return "Boolean";
        case Type::Int32:
            return "Int32";
        case Type::BooleanArray:
            return "Boolean array";
        case Type::Int32Array:
            return "Int32 array";
        case Type::Object:
            return "object";
    }
    return "unknown";
}
