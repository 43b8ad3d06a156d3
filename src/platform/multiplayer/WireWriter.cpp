/*
 * Turns numbers, vectors, strings and tagged values into bytes at the end of one buffer.
 * Multi-byte numbers all come down to U16 or U32, so the byte order is settled there. Only Value
 * writes a type byte; other fields carry no mark of what they are, so a reader must ask for the
 * same fields in the same order.
 */
#include "platform/multiplayer/WireWriter.h"

#include <cstring>

void WireWriter::U16(std::uint16_t v) {
    // The cast keeps the low eight bits: 0x1234 goes out as 0x34, then 0x12.
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void WireWriter::F32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void WireWriter::Vec3(const Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void WireWriter::Quat(const Quaternion& q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}

void WireWriter::Str(const std::string& s, std::size_t /*max*/) {
    // The length counts bytes and no terminator follows: "hi" is 02 00 68 69.
    U16(static_cast<std::uint16_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void WireWriter::Value(const NetValue& v) {
    // The variant index is the type tag, so the order of NetValue's alternatives is part of the
    // wire format. An empty value is this byte alone.
    U8(static_cast<std::uint8_t>(v.index()));
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                I32(x);
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                U8(x);
            } else if constexpr (std::is_same_v<T, bool>) {
                Bool(x);
            } else if constexpr (std::is_same_v<T, float>) {
                F32(x);
            } else if constexpr (std::is_same_v<T, Vector3>) {
                Vec3(x);
            } else if constexpr (std::is_same_v<T, std::string>) {
                Str(x, 0);
            } else {
                // Elements need no tags of their own, since the outer tag already fixes their
                // type.
                U16(static_cast<std::uint16_t>(x.size()));
                for (const auto& e : x) {
                    using E = std::decay_t<decltype(e)>;
                    if constexpr (std::is_same_v<E, std::int32_t>)
                        I32(e);
                    else if constexpr (std::is_same_v<E, std::uint8_t>)
                        U8(e);
                    else if constexpr (std::is_same_v<E, bool>)
                        Bool(e);
                    else if constexpr (std::is_same_v<E, float>)
                        F32(e);
                    else if constexpr (std::is_same_v<E, Vector3>)
                        Vec3(e);
                    else
                        Str(e, 0);
                }
            }
        },
        v);
}

void WireWriter::Props(const NetProperties& p) {
    U8(static_cast<std::uint8_t>(p.size()));
    for (const auto& [key, value] : p) {
        Str(key, 0);
        Value(value);
    }
}

void WireWriter::Values(const std::vector<NetValue>& v) {
    U8(static_cast<std::uint8_t>(v.size()));
    for (const auto& value : v) Value(value);
}

void WireWriter::Strings(const std::vector<std::string>& v, std::size_t, std::size_t) {
    U8(static_cast<std::uint8_t>(v.size()));
    for (const auto& s : v) Str(s, 0);
}
