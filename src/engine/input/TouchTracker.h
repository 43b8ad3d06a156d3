#pragma once

// Turns finger down/move/up/cancel events into per-frame touches with phases, deltas and
// tap counts. Each finger changes phase at most once per frame: an event that would make a
// second change (a down and an up between two frames) waits for the next frame, so a quick
// tap is still seen as Began in one frame and Ended in the next.
//
// Tap counting: a touch that comes down within kMultiTapSeconds of the previous tap's end
// and within kMultiTapPixels of where that tap came down continues its count; a tap is a
// touch that lasted at most kTapMaxSeconds and never strayed kMultiTapPixels from its start.

#include <vector>

#include "engine/input/Touch.h"

class TouchTracker {
public:
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapPixels = 50.f;
    static constexpr float kTapMaxSeconds = 0.5f;

    // Starts a frame at `now` (seconds, real time): ended touches go, the rest turn
    // Stationary until an event moves them.
    void BeginFrame(double now);
    // After this frame's events: settles phases, deltas and times.
    void EndEvents();

    // True when the finger already changed phase this frame (the caller defers the event).
    bool ChangedThisFrame(int fingerId) const;
    bool IsDown(int fingerId) const;

    void Down(int fingerId, Vector2 pos);
    void Move(int fingerId, Vector2 pos);
    void Up(int fingerId, Vector2 pos);
    void Cancel(int fingerId);
    // Cancels every finger still down.
    void CancelAll();

    const std::vector<Touch>& touches() const { return touches_; }

private:
    struct Finger {
        Touch touch;
        Vector2 frameStartPos;   // position when the frame began
        double downTime = 0;
        double lastChange = 0;   // when it last began or moved
        bool changedPhase = false;
        bool strayed = false;    // moved too far to count as a tap
    };
    struct LastTap {
        bool valid = false;
        Vector2 pos;
        double endTime = 0;
        int count = 0;
    };

    Finger* Find(int fingerId);
    const Finger* Find(int fingerId) const;
    void RememberTap(const Finger& f);

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    LastTap lastTap_;
    double now_ = 0;
};
