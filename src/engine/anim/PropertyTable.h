#pragma once

// The named fields of a component type that animation curves may drive (a panel's alpha, a
// tint colour, a clock value, a limb's local rotation). A type declares them with its other
// callables (see engine/core/Declarations.h):
//
//   void CanvasGroup::Declare(Declarations<CanvasGroup>& d) {
//       d.Property("alpha", &CanvasGroup::alpha);                        // a plain field
//       d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);  // getter + setter
//   }
//
// The file that declares properties includes this header; a header only needs Declarations.h.
// Content then binds curves by type: clip->AddCurve<CanvasGroup>("Pause", "alpha", curve).
//
// Kinds: float, int (rounded), bool (true from 0.5 up), Vector2, Vector3 and Color. A vector
// or colour is animated channel by channel: "localPosition.x", "color.a"; channels no curve
// drives keep the value the object has. Built in (no registration needed): GameObject
// "active", and Transform "localPosition", "localEulerAngles" (degrees) and "localScale".

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

class Object;

enum class PropertyKind { Float, Int, Bool, Vector2, Vector3, Color };

// The float channels of one property value (only the first `channels` are used).
using PropertyChannels = std::array<float, 4>;

// Converts a property's C++ value to and from its channels.
template <class V>
struct PropertyTraits;

template <>
struct PropertyTraits<float> {
    static constexpr PropertyKind kind = PropertyKind::Float;
    static constexpr const char* names[] = {""};
    static constexpr int channels = 1;
    static PropertyChannels To(float v) { return {v, 0, 0, 0}; }
    static float From(const PropertyChannels& c) { return c[0]; }
};
template <>
struct PropertyTraits<int> {
    static constexpr PropertyKind kind = PropertyKind::Int;
    static constexpr const char* names[] = {""};
    static constexpr int channels = 1;
    static PropertyChannels To(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    static int From(const PropertyChannels& c) { return Mathf::RoundToInt(c[0]); }
};
template <>
struct PropertyTraits<bool> {
    static constexpr PropertyKind kind = PropertyKind::Bool;
    static constexpr const char* names[] = {""};
    static constexpr int channels = 1;
    static PropertyChannels To(bool v) { return {v ? 1.f : 0.f, 0, 0, 0}; }
    // A blend between off and on switches at its midpoint.
    static bool From(const PropertyChannels& c) { return c[0] >= 0.5f; }
};
template <>
struct PropertyTraits<Vector2> {
    static constexpr PropertyKind kind = PropertyKind::Vector2;
    static constexpr const char* names[] = {"x", "y"};
    static constexpr int channels = 2;
    static PropertyChannels To(Vector2 v) { return {v.x, v.y, 0, 0}; }
    static Vector2 From(const PropertyChannels& c) { return {c[0], c[1]}; }
};
template <>
struct PropertyTraits<Vector3> {
    static constexpr PropertyKind kind = PropertyKind::Vector3;
    static constexpr const char* names[] = {"x", "y", "z"};
    static constexpr int channels = 3;
    static PropertyChannels To(Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static Vector3 From(const PropertyChannels& c) { return {c[0], c[1], c[2]}; }
};
template <>
struct PropertyTraits<Color> {
    static constexpr PropertyKind kind = PropertyKind::Color;
    static constexpr const char* names[] = {"r", "g", "b", "a"};
    static constexpr int channels = 4;
    static PropertyChannels To(const Color& v) { return {v.r, v.g, v.b, v.a}; }
    static Color From(const PropertyChannels& c) { return {c[0], c[1], c[2], c[3]}; }
};

// The type-erased list behind a PropertyTable: what an animation binding calls.
class PropertyTableStorage {
public:
    struct Entry {
        std::string name;
        PropertyKind kind = PropertyKind::Float;
        int channels = 1;
        std::vector<std::string> channelNames;  // "" for single-channel kinds
        bool angles = false;                    // degrees: blends take the short way round
        std::function<PropertyChannels(const Object&)> get;
        std::function<void(Object&, const PropertyChannels&)> set;
    };

    // "alpha" or "color.a": the property's index and channel; false when there is none.
    bool Resolve(std::string_view path, int& property, int& channel) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.channels == 1 && path == e.name) {
                property = static_cast<int>(i);
                channel = 0;
                return true;
            }
            if (e.channels == 1 || path.size() <= e.name.size() + 1) continue;
            if (path.substr(0, e.name.size()) != e.name || path[e.name.size()] != '.') continue;
            const std::string_view c = path.substr(e.name.size() + 1);
            for (int k = 0; k < e.channels; ++k) {
                if (c == e.channelNames[k]) {
                    property = static_cast<int>(i);
                    channel = k;
                    return true;
                }
            }
        }
        return false;
    }
    const Entry& at(int i) const { return entries_[static_cast<std::size_t>(i)]; }
    int size() const { return static_cast<int>(entries_.size()); }
    std::vector<Entry>& entries() { return entries_; }

private:
    std::vector<Entry> entries_;
};

template <class T>
class PropertyTable {
public:
    explicit PropertyTable(PropertyTableStorage& s) : s_(s) {}

    // A public field.
    template <class V>
    PropertyTable& Add(const std::string& name, V T::*field) {
        return Add<V>(
            name, [field](const T& t) { return t.*field; }, [field](T& t, V v) { t.*field = v; });
    }
    // A getter and a setter (the setter may take the value by const reference).
    template <class G, class S>
    PropertyTable& Add(const std::string& name, G (T::*get)() const, void (T::*set)(S)) {
        using V = std::decay_t<G>;
        return Add<V>(
            name, [get](const T& t) { return (t.*get)(); }, [set](T& t, V v) { (t.*set)(v); });
    }
    // Any pair of functions.
    template <class V>
    PropertyTable& Add(const std::string& name, std::function<V(const T&)> get,
                       std::function<void(T&, V)> set) {
        using Tr = PropertyTraits<V>;
        PropertyTableStorage::Entry e;
        e.name = name;
        e.kind = Tr::kind;
        e.channels = Tr::channels;
        for (int k = 0; k < Tr::channels; ++k) e.channelNames.emplace_back(Tr::names[k]);
        e.get = [get](const Object& o) { return Tr::To(get(static_cast<const T&>(o))); };
        e.set = [set](Object& o, const PropertyChannels& c) {
            set(static_cast<T&>(o), Tr::From(c));
        };
        s_.entries().push_back(std::move(e));
        return *this;
    }

    // Euler angles in degrees (Vector3): read-back values come in 0..360, so blends with
    // them go the short way round instead of through the long arc.
    PropertyTable& AddEulerAngles(const std::string& name, std::function<Vector3(const T&)> get,
                                  std::function<void(T&, Vector3)> set) {
        Add<Vector3>(name, std::move(get), std::move(set));
        s_.entries().back().angles = true;
        return *this;
    }

    PropertyTableStorage& storage() { return s_; }

private:
    PropertyTableStorage& s_;
};

// How to fill a type's table: the properties it declared, or one of the built-in lists below.
template <class T>
struct AnimatedProperties {
    static void Register(PropertyTable<T>& p) {
        if (const DeclarationTable* d = ComponentTraits<T>::Table()) {
            for (const auto& add : d->properties) add(p.storage());
        }
    }
};
template <>
struct AnimatedProperties<GameObject> {
    static void Register(PropertyTable<GameObject>& p);  // "active"
};
template <>
struct AnimatedProperties<Transform> {
    static void Register(PropertyTable<Transform>& p);  // local position, Euler angles, scale
};

// One animatable type: its table and how to find it on a game object (a component of
// that type, or the object itself for GameObject).
struct AnimatedType {
    std::string name;  // for messages
    PropertyTableStorage table;
    Object* (*find)(GameObject&) = nullptr;
};

template <class T>
const AnimatedType& AnimatedTypeOf() {
    static const AnimatedType type = [] {
        AnimatedType t;
#if defined(__GNUG__)
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        t.name = status == 0 && readable ? readable.get() : typeid(T).name();
#else
        t.name = typeid(T).name();
#endif
        PropertyTable<T> view(t.table);
        AnimatedProperties<T>::Register(view);
        if constexpr (std::is_same_v<T, GameObject>) {
            t.find = [](GameObject& go) -> Object* { return &go; };
        } else {
            t.find = [](GameObject& go) -> Object* { return go.GetComponent<T>(); };
        }
        return t;
    }();
    return type;
}
