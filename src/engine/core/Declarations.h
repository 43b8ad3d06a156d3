#pragma once

// What a component type lets others reach by name, declared once, in its class:
//
//   class PlayerController final : public Behaviour {
//       static void Declare(Declarations<PlayerController>& d);
//   };
//   void PlayerController::Declare(Declarations<PlayerController>& d) {
//       d.Method("Heal", &PlayerController::Heal);            // Invoke, SendMessage, events
//       d.Method("Zap", &PlayerController::Zap);              // a Sequence: StartCoroutine("Zap")
//       d.Property("alpha", &PlayerController::alpha);        // driven by animation curves
//       d.Remote("TakeDmgMP", &PlayerController::TakeDmgMP,   // called by other clients
//                {.targets = {RpcTarget::All}, .ownView = false});
//   }
//
// Types come from the member pointers only: the by-name entry converts its argument to the
// parameter, the remote handler and the room server's schema both read the parameter list.
// A class's own timers and sequences then use the typed forms (Invoke(&T::Heal, 3.f),
// StartCoroutine(&T::Zap)), which resolve to the same entries as the names.
//
// A derived class that declares its own calls keeps its base's with d.Inherit<Base>(); one
// that declares nothing has its base's. Members of a base class may be named directly
// (d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)).
//
// Methods called by name take no argument or one; the argument is converted between the
// arithmetic types, an empty argument gives the parameter's default value, and anything else
// is refused with a logged error. Properties need engine/anim/PropertyTable.h and remote
// calls platform/multiplayer/RemoteCalls.h in the file that declares them.

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/MemberKey.h"
#include "engine/core/Sequence.h"

class Component;
class PropertyTableStorage;  // engine/anim/PropertyTable.h
template <class T>
class PropertyTable;
template <class T>
struct RemoteCallHook;  // platform/multiplayer/RemoteCalls.h

// The type-erased result of one class's declarations, built once per type.
class DeclarationTable {
public:
    struct Entry {
        std::function<void(Component&, const std::any&)> call;        // plain methods
        std::function<Sequence(Component&, const std::any&)> sequence;  // sequence methods
        MemberKey key;
    };
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    // The name a method was declared under; empty when it was not.
    std::string_view NameOf(const MemberKey& key) const {
        for (const auto& [name, e] : entries_) {
            if (e.key == key) return name;
        }
        return {};
    }
    std::map<std::string, Entry, std::less<>>& entries() { return entries_; }
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

    // Animated fields in declaration order, added to the animation system's table on demand.
    std::vector<std::function<void(PropertyTableStorage&)>> properties;
    // The remote calls, kept by the multiplayer layer in its own form.
    std::any remoteCalls;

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
class Declarations {
public:
    using Owner = T;
    explicit Declarations(DeclarationTable& s) : s_(s) {}

    // A method others call by name: returns void (a plain call) or Sequence (started as a
    // sequence of the component), takes no argument or one.
    template <class C, class R, class... A>
        requires std::is_base_of_v<C, T>
    Declarations& Method(const std::string& name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "a method called by name takes no argument or one");
        static_assert(std::is_void_v<R> || std::is_same_v<R, Sequence>,
                      "a method called by name returns void or Sequence");
        DeclarationTable::Entry& e = s_.entries()[name];
        e.key = MemberKey::Of(fn);
        if constexpr (std::is_void_v<R>) {
            e.call = [fn, name](Component& c, const std::any& arg) {
                Call<C, R>(fn, name, c, arg);
            };
        } else {
            e.sequence = [fn, name](Component& c, const std::any& arg) {
                return Call<C, R>(fn, name, c, arg);
            };
        }
        return *this;
    }

    // A field animation curves may drive: a public field, or a getter and a setter (see
    // PropertyTable for the kinds).
    template <class M, class C, class... Rest>
        requires std::is_base_of_v<C, T>
    Declarations& Property(const std::string& name, M C::*first, Rest... rest) {
        s_.properties.push_back([name, first, rest...](PropertyTableStorage& p) {
            PropertyTable<C>(p).Add(name, first, rest...);
        });
        return *this;
    }

    // A method other clients call through the object's network view; the rules say who may
    // send it and its limits (see RemoteRules).
    template <class C, class... A, class Hook = RemoteCallHook<T>>
        requires std::is_base_of_v<C, T>
    Declarations& Remote(const std::string& name, void (C::*fn)(A...), typename Hook::Rules rules = {}) {
        Hook::template Add<C, A...>(s_, name, fn, std::move(rules));
        return *this;
    }

    // Everything a base class declared.
    template <class B>
        requires std::is_base_of_v<B, T>
    Declarations& Inherit() {
        Declarations<B> base(s_);
        B::Declare(base);
        return *this;
    }

private:
    template <class C, class R>
    static R Call(R (C::*fn)(), const std::string&, Component& c, const std::any&) {
        return (static_cast<C&>(static_cast<T&>(c)).*fn)();
    }
    template <class C, class R, class A>
    static R Call(R (C::*fn)(A), const std::string& name, Component& c, const std::any& arg) {
        std::decay_t<A> v{};
        if (!ArgumentAs(arg, v)) {
            Debug::LogErrorF("call by name \"", name, "\": argument of the wrong type");
            return R();
        }
        return (static_cast<C&>(static_cast<T&>(c)).*fn)(v);
    }

    DeclarationTable& s_;
};
