#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One object of a serialised graph, as our save files hold it: a class name and its members
// in declaration order, each a bool, an Int32, a bool array, an Int32 array or a nested
// object. The member order is the order of the first Set of each name, and it is the order
// written to the stream, so build records in their field order.
//
//   NrbfObject money("Money");
//   money.SetInt("TotalMoney", -250);
class NrbfObject {
public:
    enum class Type { Boolean, Int32, BooleanArray, Int32Array, Object };
    using Value = std::variant<bool, std::int32_t, std::vector<bool>, std::vector<std::int32_t>,
                               std::unique_ptr<NrbfObject>>;
    struct Member {
        std::string name;
        Value value;
        Type type() const { return static_cast<Type>(value.index()); }
    };

    explicit NrbfObject(std::string className = {}) : className_(std::move(className)) {}
    NrbfObject(const NrbfObject& other);
    NrbfObject& operator=(const NrbfObject& other);
    NrbfObject(NrbfObject&&) noexcept = default;
    NrbfObject& operator=(NrbfObject&&) noexcept = default;

    const std::string& className() const { return className_; }
    const std::vector<Member>& members() const { return members_; }

    // Setting a name again replaces its value (and type) in place.
    void SetBool(std::string_view name, bool v) { Set(name, v); }
    void SetInt(std::string_view name, std::int32_t v) { Set(name, v); }
    void SetBoolArray(std::string_view name, std::vector<bool> v) { Set(name, std::move(v)); }
    void SetIntArray(std::string_view name, std::vector<std::int32_t> v) {
        Set(name, std::move(v));
    }
    void SetObject(std::string_view name, NrbfObject v) {
        Set(name, std::make_unique<NrbfObject>(std::move(v)));
    }

    // Empty (null) when the member is missing or holds another type.
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<std::int32_t> GetInt(std::string_view name) const;
    const std::vector<bool>* GetBoolArray(std::string_view name) const;
    const std::vector<std::int32_t>* GetIntArray(std::string_view name) const;
    const NrbfObject* GetObject(std::string_view name) const;

    // Why `other` is not shaped like this object (class name, member names, order and types,
    // nested objects alike; array lengths may differ), or nullopt when it is.
    std::optional<std::string> ShapeDifference(const NrbfObject& other) const;

    // Same shape and same values.
    bool operator==(const NrbfObject& other) const;

    static const char* TypeName(Type t);

private:
    void Set(std::string_view name, Value v);
    const Member* Find(std::string_view name) const;

    std::string className_;
    std::vector<Member> members_;
};
