#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NrbfObject;

// Writes one object graph as an MS-NRBF stream, byte for byte as the standard formatter
// writes it with type information always on: the header, one library record, the root's
// class record with its inline values, then every referenced array or object in the order it
// was first referenced (ids 3, 4, ...), then the message end.
class NrbfWriter {
public:
    // The module our save files name in their library record.
    static constexpr std::string_view kGameModule = "Korvath";

    // "<module>, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    static std::string LibraryName(std::string_view module = kGameModule);

    // The whole stream. Empty (and one logged error) for a graph the reader would refuse or
    // that needs records our files never hold (a class appearing twice, an empty name, an
    // array or nesting over the limits).
    static std::vector<std::uint8_t> Write(const NrbfObject& root,
                                           std::string_view libraryName = LibraryName());
};
