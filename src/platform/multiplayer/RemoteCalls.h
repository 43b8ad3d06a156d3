#pragma once

// The methods one networked component lets other clients call, by name. A component lists
// them with its other callables (engine/core/Declarations.h); nothing else on it can be
// called remotely:
//
//   d.Remote("TakeDmgMP", &MPPlayerController::TakeDmgMP,
//            {.targets = {RpcTarget::All}, .ownView = false});
//
// That one line gives both the handler the object's NetworkView binds on every client and
// the call's row in the room server's schema (CallSchema::Game()): the row's argument types
// are read off the method's parameters, so the server and the handler cannot disagree. A
// trailing `const RpcInfo&` parameter receives the true sender and is not sent. Arguments
// are checked against the parameter types again on arrival.

#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/ComponentTraits.h"
#include "engine/core/Declarations.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/NetView.h"

class Component;

// Who may send a remote call and the limits on its arguments (see CallRow).
struct RemoteRules {
    std::vector<RpcTarget> targets{};  // allowed target forms; a buffered form allows buffering
    bool ownView = true;             // only the view's owner (the master for room objects) sends it
    bool masterOnly = false;         // only the room's master client sends it
    std::size_t maxStringLength = 128;
    std::size_t maxArrayLength = 32;
    std::optional<std::int32_t> minInt{}, maxInt{};  // range of every int argument, when set
    std::vector<ArgRule> args{};                 // limits of single arguments (CallRow::argRules)
    bool toViewOwner = false;                    // to one player: only the view's owner
};

// One declared remote call: its schema row and how to run it on a component.
struct RemoteCall {
    CallRow row;
    std::function<void(Component&, const std::vector<NetValue>&, const RpcInfo&)> call;
};
using RemoteCallList = std::vector<RemoteCall>;

// The remote calls of a declaration table / of a component's type; empty when none.
const RemoteCallList& RemoteCallsOf(const DeclarationTable* table);
const RemoteCallList& RemoteCallsOf(const Component& c);

// The schema rows of type T's remote calls.
template <class T>
std::vector<CallRow> RemoteCallRows() {
    std::vector<CallRow> rows;
    for (const RemoteCall& r : RemoteCallsOf(ComponentTraits<T>::Table())) rows.push_back(r.row);
    return rows;
}

// The wire type of a parameter: its alternative in NetValue. A parameter the wire cannot
// carry does not compile.
template <class X, std::size_t I = 0>
constexpr NetType NetTypeOf() {
    if constexpr (I == std::variant_size_v<NetValue>) {
        static_assert(sizeof(X) == 0, "a remote call's parameter must be a NetValue type");
        return NetType::Null;
    } else if constexpr (std::is_same_v<X, std::variant_alternative_t<I, NetValue>>) {
        return static_cast<NetType>(I);
    } else {
        return NetTypeOf<X, I + 1>();
    }
}

// Adds every row to the game's schema; a name already there with other rules is logged and
// kept as it was.
void AddToGameSchema(const std::vector<CallRow>& rows);

template <class T>
struct RemoteCallHook {
    using Rules = RemoteRules;

    template <class C, class... A>
    static void Add(DeclarationTable& table, const std::string& name, void (C::*fn)(A...), Rules rules) {
        // Naming kInSchema here builds it in the declaring file: T's rows join the game's
        // schema before main, so a server started by this process relays them.
        static_cast<void>(&kInSchema);
        constexpr bool kInfo = HasInfoLast<A...>();
        constexpr std::size_t kArgs = sizeof...(A) - (kInfo ? 1 : 0);
        using Params = std::tuple<std::decay_t<A>...>;

        RemoteCall rc;
        rc.row.name = name;
        rc.row.targets = std::move(rules.targets);
        rc.row.ownView = rules.ownView;
        rc.row.masterOnly = rules.masterOnly;
        rc.row.maxStringLength = rules.maxStringLength;
        rc.row.maxArrayLength = rules.maxArrayLength;
        rc.row.minInt = rules.minInt;
        rc.row.maxInt = rules.maxInt;
        rc.row.argRules = std::move(rules.args);
        rc.row.toViewOwner = rules.toViewOwner;
        for (const ArgRule& r : rc.row.argRules) {
            assert(r.index < kArgs && "an argument rule names a parameter the method lacks");
            [[maybe_unused]] const NetType t = r.index < kArgs ? rc.row.args[r.index] : NetType::Null;
            assert((r.check != ArgCheck::SendersView && r.check != ArgCheck::RoomObject) ||
                   t == NetType::Int);
            assert(r.check != ArgCheck::SendersNickname || t == NetType::String);
        }
        rc.row.args = ArgTypes<Params>(std::make_index_sequence<kArgs>{});
        rc.call = [fn, name](Component& c, const std::vector<NetValue>& args, const RpcInfo& info) {
            Params p;
            if (args.size() != kArgs || !Convert(args, p, std::make_index_sequence<kArgs>{})) {
                Debug::LogErrorF("network: call \"", name, "\" arrived with arguments of the wrong kind");
                return;
            }
            if constexpr (kInfo) std::get<kArgs>(p) = info;
            C& self = static_cast<C&>(static_cast<T&>(c));
            std::apply([&](auto&... a) { (self.*fn)(a...); }, p);
        };

        if (!table.remoteCalls.has_value()) table.remoteCalls = RemoteCallList{};
        auto& list = *std::any_cast<RemoteCallList>(&table.remoteCalls);
        std::erase_if(list, [&](const RemoteCall& r) { return r.row.name == name; });
        list.push_back(std::move(rc));
    }

private:
    static inline const bool kInSchema = (AddToGameSchema(RemoteCallRows<T>()), true);

    template <class... A>
    static constexpr bool HasInfoLast() {
        if constexpr (sizeof...(A) == 0) {
            return false;
        } else {
            using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
            return std::is_same_v<std::decay_t<Last>, RpcInfo>;
        }
    }

    template <class P, std::size_t... I>
    static std::vector<NetType> ArgTypes(std::index_sequence<I...>) {
        return {NetTypeOf<std::tuple_element_t<I, P>>()...};
    }

    template <class P, std::size_t... I>
    static bool Convert(const std::vector<NetValue>& args, P& p, std::index_sequence<I...>) {
        return (One(args[I], std::get<I>(p)) && ...);
    }

    template <class X>
    static bool One(const NetValue& v, X& out) {
        if (const X* x = std::get_if<X>(&v)) {
            out = *x;
            return true;
        }
        return false;
    }
};
