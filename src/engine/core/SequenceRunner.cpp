/*
 * Owns the running coroutines and resumes each when its wait is met. Start runs a sequence to its
 * first wait; after that the three Resume passes test the stored WaitState through Ready.
 * Sequences can start or stop others while they run, so entries are found again by id after a
 * resume, and stopping only sets a flag. Sweep frees flagged frames once no sequence code is on
 * the stack.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"

SequenceRunner::SequenceRunner() = default;

SequenceRunner::~SequenceRunner() { DestroyAll(); }

int SequenceRunner::currentFrame() const { return Engine::Get().time().frameCount; }

// Takes ownership of the frame; when the start is refused, s still holds it and destroys it on
// return. Gives id 0 when the sequence ended or was stopped before its first wait.
Coroutine SequenceRunner::Start(Behaviour& owner, Sequence s, std::string name) {
    if (!s.valid()) return {};
    if (owner.IsDestroyed() || !owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Debug::LogErrorF("sequence not started: ", owner.name(), " is inactive or destroyed");
        return {};
    }
    Entry e;
    e.id = ++nextId_;
    e.handle = s.Release();
    e.owner = Ref<Behaviour>(&owner);
    e.ownerKey = &owner;
    e.name = std::move(name);
    entries_.push_back(std::move(e));
    // Saved before resuming, because a nested Start raises nextId_.
    const std::uint64_t id = nextId_;
    Resume(*FindEntry(id));
    Entry* after = FindEntry(id);
    const bool running = after && !after->done && !after->stopped;
    Sweep();
    return running ? Coroutine{id} : Coroutine{};
}

// The parent is whichever sequence is running now. The child shares its owner, so StopAll on that
// owner ends both.
std::uint64_t SequenceRunner::StartChild(Sequence s) {
    Entry* parent = FindEntry(running_);
    if (!parent || !parent->owner) return 0;
    Coroutine c = Start(*parent->owner.get(), std::move(s), {});
    return c.id;
}

SequenceRunner::Entry* SequenceRunner::FindEntry(std::uint64_t id) {
    for (auto& e : entries_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

bool SequenceRunner::IsRunning(std::uint64_t id) const {
    for (const auto& e : entries_) {
        if (e.id == id) return !e.done && !e.stopped;
    }
    return false;
}

std::size_t SequenceRunner::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                   [](const Entry& e) { return !e.done && !e.stopped; }));
}

// A sequence that stops itself runs on to its next suspension; it is freed later and never
// resumed.
void SequenceRunner::Stop(std::uint64_t id) {
    if (Entry* e = FindEntry(id)) e->stopped = true;
    Sweep();
}

void SequenceRunner::StopNamed(Behaviour& owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e.ownerKey == &owner && e.name == name) e.stopped = true;
    }
    Sweep();
}

void SequenceRunner::StopAll(Behaviour& owner) {
    for (auto& e : entries_) {
        // Compares the address, not the Ref, which tests null once the owner is destroyed.
        if (e.ownerKey == &owner) e.stopped = true;
    }
    Sweep();
}

void SequenceRunner::Resume(Entry& e) {
    const std::uint64_t id = e.id;
    const std::uint64_t previous = running_;
    // Saved and restored because resumes nest: when sequence 4 starts 5, running_ goes 4, 5, then
    // back to 4.
    running_ = id;
    ++depth_;
    // Cleared first so that no old wait is tested again.
    e.handle.promise().wait = WaitState{};
    Sequence::Handle h = e.handle;
    h.resume();  // may start, stop or add sequences: `e` may be stale after this
    --depth_;
    running_ = previous;
    if (h.done()) {
        if (Entry* again = FindEntry(id)) again->done = true;
    }
}

bool SequenceRunner::Ready(const Entry& e, WaitKind phase) const {
    if (e.done || e.stopped) return false;
    const WaitState& w = e.handle.promise().wait;
    const TimeState& t = Engine::Get().time();
    switch (w.kind) {
        case WaitKind::FixedStep: return phase == WaitKind::FixedStep;
        case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
        // A wait set in frame 5 fails in frame 5's pass and passes in frame 6.
        case WaitKind::NextFrame: return phase == WaitKind::NextFrame && w.setFrame < t.frameCount;
        // The small tolerance absorbs rounding: with until at 13, a time of 12.9999999995 counts
        // as reached.
        case WaitKind::ScaledTime: return phase == WaitKind::NextFrame && t.time >= w.until - 1e-9;
        case WaitKind::RealTime:
            return phase == WaitKind::NextFrame && t.unscaledTime >= w.until - 1e-9;
        case WaitKind::Until: return phase == WaitKind::NextFrame && w.condition && w.condition();
        case WaitKind::Async: return phase == WaitKind::NextFrame && (!w.op || w.op->isDone());
        // Stopping the child also lets the parent go on, since IsRunning is false for stopped and
        // removed ids.
        case WaitKind::Child: return phase == WaitKind::NextFrame && !IsRunning(w.child);
        case WaitKind::None: return phase == WaitKind::NextFrame;
    }
    return false;
}

void SequenceRunner::ResumeWhere(WaitKind phase) {
    // Only sequences that existed when the pass began; new ones ran up to their first wait.
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_.size());
    // Ids are in start order, so a parent is tested before its child. When the child ends in this
    // pass, the parent resumes in the next frame pass.
    for (const auto& e : entries_) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
        Entry* e = FindEntry(id);
        if (!e) continue;
        // Owners are checked in every pass, whatever the sequence waits for, so one with a long
        // wait also ends at the next pass after its object is deactivated or destroyed.
        if (!e->owner) e->stopped = true;
        if (e->owner && !e->owner->gameObject()->activeInHierarchy()) e->stopped = true;
        if (Ready(*e, phase)) Resume(*e);
    }
    Sweep();
}

void SequenceRunner::ResumeFixedStep() { ResumeWhere(WaitKind::FixedStep); }
void SequenceRunner::ResumeFrame() { ResumeWhere(WaitKind::NextFrame); }
void SequenceRunner::ResumeEndOfFrame() { ResumeWhere(WaitKind::EndOfFrame); }

void SequenceRunner::Sweep() {
    // A sequence cannot be destroyed while its own code is on the stack.
    if (depth_ > 0) return;
    for (auto& e : entries_) {
        if ((e.done || e.stopped) && e.handle) {
            // Destroying the frame runs the destructors of the coroutine's live locals.
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

void SequenceRunner::DestroyAll() {
    for (auto& e : entries_) e.stopped = true;
    // Lets Sweep free everything regardless of depth, so this must not be called from inside a
    // running sequence.
    depth_ = 0;
    Sweep();
}
