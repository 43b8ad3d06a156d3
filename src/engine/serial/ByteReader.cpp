/*
 * Little-endian reads that move the cursor only on success, so after a failed read the position is
 * unchanged.
 */
#include "engine/serial/ByteReader.h"

std::optional<std::uint8_t> ByteReader::U8() {
    if (remaining() < 1) return std::nullopt;
    return bytes_[pos_++];
}

std::optional<std::uint32_t> ByteReader::U32() {
    if (remaining() < 4) return std::nullopt;
    std::uint32_t v = 0;
    // Lowest byte first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::optional<std::int32_t> ByteReader::I32() {
    const auto u = U32();
    if (!u) return std::nullopt;
    return static_cast<std::int32_t>(*u);
}

std::optional<std::span<const std::uint8_t>> ByteReader::Bytes(std::size_t n) {
    if (remaining() < n) return std::nullopt;
    const auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}
