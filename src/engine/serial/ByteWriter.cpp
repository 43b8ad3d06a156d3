/*
 * Splits a 32-bit number into four bytes, lowest byte first.
 */
#include "engine/serial/ByteWriter.h"

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
