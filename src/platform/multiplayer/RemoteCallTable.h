#pragma once

// The methods one networked component lets other clients call, by name. A component
// lists them in NetworkBehaviour::RegisterRemoteCalls; nothing else on it can be called
// remotely. Arguments are checked against the method's parameter types on arrival; a
// trailing `const RpcInfo&` parameter receives the true sender.
//
//   void RegisterRemoteCalls(RemoteCallTable& t) override {
//       t.Add("TakeDmgMP", this, &MPPlayerController::TakeDmgMP);
//   }

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetView.h"

class RemoteCallTable {
public:
    explicit RemoteCallTable(NetView& view) : view_(view) {}

    template <class T, class... A>
    void Add(const std::string& name, T* self, void (T::*fn)(A...)) {
        using Params = std::tuple<std::decay_t<A>...>;
        constexpr bool kInfo = HasInfoLast<A...>();
        constexpr std::size_t kArgs = sizeof...(A) - (kInfo ? 1 : 0);
        view_.SetRpcHandler(name, [ref = Ref<T>(self), fn, name](const std::vector<NetValue>& args,
                                                                 const RpcInfo& info) {
            T* target = ref.get();
            if (!target) return;  // the component is gone; the call has no one to run on
            Params p;
            if (args.size() != kArgs || !Convert(args, p, std::make_index_sequence<kArgs>{})) {
                Debug::LogErrorF("network: call \"", name, "\" arrived with arguments of the wrong kind");
                return;
            }
            if constexpr (kInfo) std::get<kArgs>(p) = info;
            std::apply([&](auto&... a) { (target->*fn)(a...); }, p);
        });
    }

private:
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

    NetView& view_;
};
