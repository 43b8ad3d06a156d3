#pragma once

// Whether two values hold the same bits: the test for "nothing changed" wherever a cached
// result must equal a fresh one exactly (-0 and 0 differ, a NaN equals itself).

#include <cstring>
#include <type_traits>

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Writes `v` into `field` when their bits differ; true when it did (a setter's "changed").
template <class T>
bool AssignBits(T& field, const T& v) {
    if (SameBits(field, v)) return false;
    field = v;
    return true;
}
