/*
 * Keeps a flat list of pending calls by method name and runs the due ones in RunDue. Cancelling
 * only marks an entry; RunDue erases marked entries and those whose component is gone, before and
 * after its calls, so a cancel from inside a called method never moves the list. A called method
 * may still append to it, which is why entries are found again by their order number.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Declarations.h"
#include "engine/core/TimeState.h"

void InvokeScheduler::Schedule(Component& target, std::string_view name, float delay, float period) {
    if (target.IsDestroyed()) return;
    if (!target.methods() || !target.methods()->Find(name)) {
        Debug::LogErrorF("Invoke: ", target.name(), " has no method \"", name, "\"");
        return;
    }
    const TimeState& t = Engine::Get().time();
    // A negative delay counts as zero. Even a zero delay waits for a later frame, because the
    // frame number is stored: a call asked for in frame 10 runs in frame 11 at the earliest.
    entries_.push_back({Ref<Component>(&target), &target, std::string(name),
                        t.time + std::max(0.f, delay), period, t.frameCount, nextOrder_++});
}

void InvokeScheduler::Cancel(const Component& target, std::string_view name) {
    for (auto& e : entries_) {
        if (e.key == &target && e.name == name) e.cancelled = true;
    }
}

void InvokeScheduler::CancelAll(const Component& target) {
    for (auto& e : entries_) {
        if (e.key == &target) e.cancelled = true;
    }
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // The Ref is tested as well as the key, since the key is a bare address that a new
        // component could be given once the old one is freed.
        return !e.cancelled && e.key == &target && (name.empty() || e.name == name) && e.target;
    });
}

int InvokeScheduler::PendingCount(const Component& target, std::string_view name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.key == &target && (name.empty() || e.name == name) && e.target;
    }));
}

void InvokeScheduler::RunDue() {
    const TimeState& t = Engine::Get().time();
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
    // Earliest first; equal times in the order they were asked for.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The 1e-9 of slack lets a due time that rounding left a hair above the current time count
        // as reached.
        if (e.scheduledFrame < t.frameCount && e.due <= t.time + 1e-9) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        if (entries_[a].due != entries_[b].due) return entries_[a].due < entries_[b].due;
        return entries_[a].order < entries_[b].order;
    });
    // Calls may schedule or cancel others: work on ids, not on the moving vector.
    std::vector<std::uint64_t> orders;
    for (std::size_t i : due) orders.push_back(entries_[i].order);
    for (std::uint64_t order : orders) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [order](const Entry& e) { return e.order == order; });
        if (it == entries_.end() || it->cancelled || !it->target) continue;
        // Target and name are copied and the entry is updated before the call: the method may
        // schedule something, which can reallocate the list and leave `it` dangling. A repeating
        // method can also cancel itself, as nothing touches the entry afterwards.
        Ref<Component> target = it->target;
        const std::string name = it->name;
        // With a period of 0.5, a call due at 2.0 but run at 2.1 is next due at 2.5. One that has
        // fallen far behind runs once per frame until it has caught up.
        if (it->period >= 0) {
            // Repeating: next time from the planned one, so the rhythm does not drift;
            // a zero period means once a frame.
            it->due = it->period > 0 ? it->due + it->period : t.time;
            it->scheduledFrame = t.frameCount;
        } else {
            it->cancelled = true;
        }
        target->CallMethod(name);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || !e.target; });
}
