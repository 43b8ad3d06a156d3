#pragma once

// The listener list of a widget event (Button.onClick, Slider.onValueChanged, ...). Two kinds:
// listeners added by code (a function, any bound arguments in its captures), and persistent
// ones set up by content: a target component and a method of its call-by-name table, with an
// optional bound argument (a weapon button passing its slot number). A persistent call
// without a bound argument passes the event's own value, if it has one.
//
// Copying a widget (Instantiate) copies only the persistent listeners, repointed at the
// copied tree where their targets lie in it; code-added ones capture the original object.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& o) : persistent_(o.persistent_) {}
    UIEvent& operator=(const UIEvent& o) {
        persistent_ = o.persistent_;
        listeners_.clear();
        return *this;
    }

    // Returns a token for RemoveListener.
    std::uint64_t AddListener(Listener fn) {
        listeners_.push_back({++nextToken_, std::move(fn)});
        return nextToken_;
    }
    void RemoveListener(std::uint64_t token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    // Removes the listeners added by code; the persistent ones stay.
    void RemoveAllListeners() { listeners_.clear(); }

    void AddPersistentListener(Ref<Component> target, std::string method, std::any argument = {}) {
        persistent_.push_back({std::move(target), std::move(method), std::move(argument)});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Persistent calls first (content order), then code-added ones in the order added;
    // listeners added or removed meanwhile count from the next Invoke.
    void Invoke(Args... args) const {
        const auto persistent = persistent_;
        for (const Persistent& p : persistent) {
            Component* target = p.target.get();
            if (!target) continue;  // destroyed since it was set up
            if (p.argument.has_value()) {
                target->CallMethod(p.method, p.argument);
            } else {
                target->CallMethod(p.method, EventArgument(args...));
            }
        }
        const auto copy = listeners_;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        std::uint64_t token;
        Listener fn;
    };
    struct Persistent {
        Ref<Component> target;
        std::string method;
        std::any argument;
    };

    static std::any EventArgument() { return {}; }
    template <class A, class... Rest>
    static std::any EventArgument(const A& a, const Rest&...) {
        return std::any(a);
    }

    std::vector<Persistent> persistent_;
    std::vector<Entry> listeners_;
    std::uint64_t nextToken_ = 0;
};
