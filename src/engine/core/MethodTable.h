#pragma once

// The methods a component type lets others call by name (Invoke, InvokeRepeating,
// SendMessage, StartCoroutine("Name")). A type registers them once:
//
//   static void RegisterMethods(MethodTable<MySceneManager>& m) {
//       m.Add("ManageScenes", &MySceneManager::ManageScenes);
//   }
//
// A derived type that adds its own calls its parent's first:
//   Parent::RegisterMethods(m.As<Parent>());
// Methods take no argument or one; SendMessage's argument is converted between the
// arithmetic types, and an empty argument gives the parameter's default value.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/app/Debug.h"
#include "engine/core/Sequence.h"

class Component;

class MethodTableStorage {
public:
    struct Entry {
        std::function<void(Component&, const std::any&)> call;        // plain methods
        std::function<Sequence(Component&, const std::any&)> sequence;  // sequence methods
    };
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::map<std::string, Entry, std::less<>>& entries() { return entries_; }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

// Reads a call-by-name argument as A; false when it cannot be converted.
template <class A>
bool ArgumentAs(const std::any& arg, A& out) {
    using D = std::decay_t<A>;
    if (!arg.has_value()) {
        out = D{};
        return true;
    }
    if (auto* p = std::any_cast<D>(&arg)) {
        out = *p;
        return true;
    }
    if constexpr (std::is_arithmetic_v<D>) {
        if (auto* p = std::any_cast<int>(&arg)) return out = static_cast<D>(*p), true;
        if (auto* p = std::any_cast<float>(&arg)) return out = static_cast<D>(*p), true;
        if (auto* p = std::any_cast<double>(&arg)) return out = static_cast<D>(*p), true;
        if (auto* p = std::any_cast<bool>(&arg)) return out = static_cast<D>(*p), true;
    }
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* p = std::any_cast<const char*>(&arg)) return out = *p, true;
    }
    return false;
}

template <class T>
class MethodTable {
public:
    explicit MethodTable(MethodTableStorage& s) : s_(s) {}

    MethodTable& Add(const std::string& name, void (T::*fn)()) {
        s_.entries()[name].call = [fn](Component& c, const std::any&) {
            (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    template <class A>
    MethodTable& Add(const std::string& name, void (T::*fn)(A)) {
        s_.entries()[name].call = [fn, name](Component& c, const std::any& arg) {
            std::decay_t<A> v{};
            if (!ArgumentAs(arg, v)) {
                Debug::LogErrorF("call by name \"", name, "\": argument of the wrong type");
                return;
            }
            (static_cast<T&>(c).*fn)(v);
        };
        return *this;
    }
    MethodTable& Add(const std::string& name, Sequence (T::*fn)()) {
        s_.entries()[name].sequence = [fn](Component& c, const std::any&) {
            return (static_cast<T&>(c).*fn)();
        };
        return *this;
    }
    template <class A>
    MethodTable& Add(const std::string& name, Sequence (T::*fn)(A)) {
        s_.entries()[name].sequence = [fn, name](Component& c, const std::any& arg) {
            std::decay_t<A> v{};
            if (!ArgumentAs(arg, v)) {
                Debug::LogErrorF("call by name \"", name, "\": argument of the wrong type");
                return Sequence();
            }
            return (static_cast<T&>(c).*fn)(v);
        };
        return *this;
    }

    // A view for registering a base class's methods into the same table.
    template <class B>
        requires std::is_base_of_v<B, T>
    MethodTable<B> As() {
        return MethodTable<B>(s_);
    }

private:
    MethodTableStorage& s_;
};
