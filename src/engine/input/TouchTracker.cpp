/*
 * Keeps one record per finger, edited by the events and published as a list of touches once per
 * frame. A frame runs as BeginFrame, then Down, Move, Up and Cancel as events arrive, then
 * EndEvents, which works out deltas and times and rebuilds the list that touches() returns. The
 * tracker doesn't queue anything: the caller asks ChangedThisFrame and holds back an event itself.
 * The last tap is remembered apart from the fingers, so its count outlives the finger that made
 * it.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

TouchTracker::Finger* TouchTracker::Find(int fingerId) {
    for (Finger& f : fingers_) {
        if (f.touch.fingerId == fingerId) return &f;
    }
    return nullptr;
}

const TouchTracker::Finger* TouchTracker::Find(int fingerId) const {
    return const_cast<TouchTracker*>(this)->Find(fingerId);
}

void TouchTracker::BeginFrame(double now) {
    now_ = now;
    // Lifted fingers go only here, one frame late, so EndEvents can still publish their final
    // phase.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2::zero;
        f.frameStartPos = f.touch.position;
        f.changedPhase = false;
    }
}

void TouchTracker::EndEvents() {
    touches_.clear();
    for (Finger& f : fingers_) {
        Touch& t = f.touch;
        // A finger that lands and moves in one frame reports its latest position but a zero delta.
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = Vector2::zero;
            t.deltaTime = 0.f;
            f.lastChange = now_;
        } else {
            t.deltaPosition = t.position - f.frameStartPos;
            if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vector2::zero) {
                t.phase = TouchPhase::Moved;
            }
            t.deltaTime = static_cast<float>(now_ - f.lastChange);
            // Updated after deltaTime is taken: a finger down at 1.0 that first moves at 1.2
            // reports 0.2, and moving again at 1.3 reports 0.1.
            if (t.phase == TouchPhase::Moved) f.lastChange = now_;
        }
        touches_.push_back(t);
    }
}

bool TouchTracker::ChangedThisFrame(int fingerId) const {
    const Finger* f = Find(fingerId);
    return f && f->changedPhase;
}

bool TouchTracker::IsDown(int fingerId) const {
    const Finger* f = Find(fingerId);
    return f && f->touch.phase != TouchPhase::Ended && f->touch.phase != TouchPhase::Canceled;
}

void TouchTracker::Down(int fingerId, Vector2 pos) {
    if (IsDown(fingerId)) return;  // a second down for a held finger: ignore
    // Removes a lifted record with the same id, since Find returns the first match and would pick
    // the old one.
    std::erase_if(fingers_, [fingerId](const Finger& f) { return f.touch.fingerId == fingerId; });
    Finger f;
    f.touch.fingerId = fingerId;
    f.touch.position = pos;
    f.touch.rawPosition = pos;
    f.touch.phase = TouchPhase::Began;
    f.touch.tapCount = 1;
    // After a single tap ending at 2.0, a touch at 2.2 and 30 pixels away gets count 2; one at 2.4
    // starts again at 1.
    if (lastTap_.valid && now_ - lastTap_.endTime <= kMultiTapSeconds &&
        Vector2::Distance(pos, lastTap_.pos) <= kMultiTapPixels) {
        f.touch.tapCount = lastTap_.count + 1;
    }
    f.frameStartPos = pos;
    f.downTime = now_;
    f.lastChange = now_;
    f.changedPhase = true;
    fingers_.push_back(f);
}

void TouchTracker::Move(int fingerId, Vector2 pos) {
    Finger* f = Find(fingerId);
    if (!f || !IsDown(fingerId)) return;
    f->touch.position = pos;
    if (Vector2::Distance(pos, f->touch.rawPosition) > kMultiTapPixels) f->strayed = true;
}

void TouchTracker::Up(int fingerId, Vector2 pos) {
    Finger* f = Find(fingerId);
    if (!f || !IsDown(fingerId)) return;
    // Must come before the phase is set, because Move ignores a finger that is no longer down.
    Move(fingerId, pos);
    f->touch.phase = TouchPhase::Ended;
    f->changedPhase = true;
    RememberTap(*f);
}

void TouchTracker::Cancel(int fingerId) {
    Finger* f = Find(fingerId);
    if (!f || !IsDown(fingerId)) return;
    f->touch.phase = TouchPhase::Canceled;
    f->changedPhase = true;
    lastTap_.valid = false;  // a cancelled touch breaks a tap sequence
}

void TouchTracker::CancelAll() {
    for (Finger& f : fingers_) {
        if (IsDown(f.touch.fingerId)) Cancel(f.touch.fingerId);
    }
}

void TouchTracker::RememberTap(const Finger& f) {
    const bool isTap = !f.strayed && now_ - f.downTime <= kTapMaxSeconds;
    if (!isTap) {
        lastTap_.valid = false;
        return;
    }
    // Stores the landing point, not the lifting point, and the count reached, so a third quick tap
    // gets 3.
    lastTap_ = {true, f.touch.rawPosition, now_, f.touch.tapCount};
}
