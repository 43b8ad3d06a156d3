/*
 * Implements ownership of coroutine frames and the waits. Each await_suspend only writes a
 * WaitState into the promise; SequenceRunner reads it later and decides when to resume.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/app/Debug.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/TimeState.h"

// Rethrows to learn the type. Returning normally takes the coroutine to its final suspend, so the
// runner sees it as done and cleans it up.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogErrorF("sequence stopped by an exception: ", e.what());
    } catch (...) {
        Debug::LogError("sequence stopped by an unknown exception");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

// Destroys a frame that was never handed over; after Release the handle is empty.
Sequence::~Sequence() {
    if (h_) h_.destroy();
}

bool Sequence::await_suspend(Handle parent) {
    // Runs the child up to its first wait before returning. The parent's wait is written
    // afterwards, since only then is the child's id known.
    const std::uint64_t child = Engine::Get().sequences().StartChild(std::move(*this));
    if (child == 0) return false;  // finished at once: carry on without waiting
    parent.promise().wait = WaitState{};
    parent.promise().wait.kind = WaitKind::Child;
    parent.promise().wait.child = child;
    return true;
}

namespace {
WaitState& Reset(Sequence::Handle h, WaitKind kind) {
    WaitState& w = h.promise().wait;
    // Overwriting the whole state drops the condition or operation of an earlier wait.
    w = WaitState{};
    w.kind = kind;
    w.setFrame = Engine::Get().time().frameCount;
    return w;
}
}  // namespace

void NextFrame::await_suspend(Sequence::Handle h) const { Reset(h, WaitKind::NextFrame); }

void WaitForFixedUpdate::await_suspend(Sequence::Handle h) const { Reset(h, WaitKind::FixedStep); }

void WaitForEndOfFrame::await_suspend(Sequence::Handle h) const { Reset(h, WaitKind::EndOfFrame); }

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
    // At time 10, waiting 3 seconds stores 13.
    Reset(h, WaitKind::ScaledTime).until = Engine::Get().time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
    Reset(h, WaitKind::RealTime).until = Engine::Get().time().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const { Reset(h, WaitKind::Until).condition = condition; }

void WaitWhile::await_suspend(Sequence::Handle h) const {
    auto c = condition;
    // Negated so the runner needs only the Until kind.
    Reset(h, WaitKind::Until).condition = [c] { return !c(); };
}

bool WaitForAsync::await_ready() const { return !op || op->isDone(); }

void WaitForAsync::await_suspend(Sequence::Handle h) const { Reset(h, WaitKind::Async).op = op; }
