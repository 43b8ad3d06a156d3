#pragma once

// A 64-bit FNV-1a running hash over bytes and plain values: the key of a baked mesh in the
// cache and the checksum of a cache file's payload. Not a defence against a forger (the
// cache loader checks every tile's structure as well), only against damage and mix-ups.

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

class ContentHash {
public:
    void Add(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) {
            h_ ^= b;
            h_ *= kPrime;
        }
    }
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void AddValue(const T& v) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Add(raw);
    }
    std::uint64_t value() const { return h_; }

    static std::uint64_t Of(std::span<const std::uint8_t> bytes) {
        ContentHash h;
        h.Add(bytes);
        return h.value();
    }

private:
    static constexpr std::uint64_t kOffset = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h_ = kOffset;
};
