#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Builds file contents by hand in tests, independent of the code under test: one-byte
// codes, little-endian 32-bit numbers, raw text, and strings with a one-byte or a 32-bit length.
struct TestBytes {
    Bytes b;
    TestBytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    TestBytes& I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(u >> (8 * i)));
        return *this;
    }
    TestBytes& Text(std::string_view s) {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    TestBytes& Str(std::string_view s) {  // under 128 bytes, so the length is one byte
        return U8(std::uint8_t(s.size())).Text(s);
    }
    TestBytes& Text32(std::string_view s) {  // with a 32-bit length
        return I32(std::int32_t(s.size())).Text(s);
    }
    TestBytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        b.insert(b.end(), bytes);
        return *this;
    }
    operator Bytes() const { return b; }
};
