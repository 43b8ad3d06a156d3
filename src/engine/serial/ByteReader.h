#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// A cursor over untrusted bytes (a save file, a preference file). Every read checks what is
// left before touching a byte, so a cut file or a lying length can never read past the end.
// Numbers are little-endian, as in all our file formats.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::optional<std::uint8_t> U8();
    std::optional<std::uint32_t> U32();
    std::optional<std::int32_t> I32();
    // The next `n` bytes, or nullopt (and nothing consumed) when fewer are left.
    std::optional<std::span<const std::uint8_t>> Bytes(std::size_t n);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
