#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/serial/NrbfObject.h"

// Reads an MS-NRBF stream written by NrbfWriter or by the standard formatter for the same
// records, and nothing else. The stream is hostile until proven otherwise: every record kind,
// id, length, type code and reference is checked, arrays are capped before anything is
// allocated, and any fault refuses the whole stream with a reason. Reading stops at the
// message end; bytes after it are stale tails of an older, longer file and are ignored.
class NrbfReader {
public:
    struct Result {
        std::optional<NrbfObject> object;  // the root object, or empty when refused
        std::string error;                 // why it was refused, with the byte offset
        std::size_t staleBytes = 0;        // bytes after the message end
        std::string libraryName;           // as written in the root's library record
    };

    // Decodes without logging (tests and the fuzz target look at the result).
    static Result Decode(std::span<const std::uint8_t> bytes);

    // What a save file loader calls: decodes, checks the root is shaped like `expected`
    // (class, member names, order and types), and logs one error line naming `source` when
    // it is not. Stale bytes are logged as a warning and otherwise ignored.
    static std::optional<NrbfObject> Read(std::span<const std::uint8_t> bytes,
                                          const NrbfObject& expected, std::string_view source);
};
