#pragma once

// Wraps a component's engine-side state so that copying the component (Instantiate of a live
// object) gives the copy fresh, empty state instead of the original's library pointers.

template <class T>
struct ResetOnCopy : T {
    ResetOnCopy() = default;
    ResetOnCopy(const ResetOnCopy&) : T() {}
    ResetOnCopy& operator=(const ResetOnCopy&) { return *this; }
};
