#pragma once

// Small helpers the game's components share: a linear remap between ranges and trimming a
// time span to whole seconds.

#include <chrono>

namespace ExtensionMethods {

// from2 + (value - from1) / (to1 - from1) * (to2 - from2), not clamped: values outside
// [from1, to1] extrapolate.
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

// Hours, minutes and seconds of `t` only: whole days and fractions of a second go.
template <class Rep, class Period>
std::chrono::seconds RemoveMilliSeconds(std::chrono::duration<Rep, Period> t) {
    using namespace std::chrono;
    const auto whole = duration_cast<seconds>(t);
    const auto days = duration_cast<hours>(whole).count() / 24;
    return whole - hours(days * 24);
}

}  // namespace ExtensionMethods
