#pragma once

// Delayed and repeating calls by method name for one engine context. They keep running
// while their component is disabled or its object inactive, and end on CancelInvoke or
// when the component is destroyed. Delays count scaled time; a call never runs in the
// frame that scheduled it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

class Component;

class InvokeScheduler {
public:
    void Schedule(Component& target, std::string_view name, float delay, float period);
    void Cancel(const Component& target, std::string_view name);
    void CancelAll(const Component& target);
    // Empty name: any call of this component.
    bool IsInvoking(const Component& target, std::string_view name) const;
    // How many calls of that name are pending on the component (empty name: all of them).
    int PendingCount(const Component& target, std::string_view name) const;

    // After Update: runs every call that is due.
    void RunDue();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Component> target;
        const Component* key;
        std::string name;
        double due;
        float period;       // < 0: once
        int scheduledFrame;
        std::uint64_t order;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
};
