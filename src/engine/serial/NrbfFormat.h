#pragma once

#include <cstdint>

// Codes of the MS-NRBF binary object stream that our save files use: record kinds, member
// type kinds and primitive types, with their wire values. Writer and reader share them, so
// the two can never drift apart. Anything not listed here is refused by the reader.
enum class NrbfRecord : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    MemberReference = 9,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

// How a member's value is stored, as written in the class record's member type list.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,       // the value follows the class record inline
    Class = 4,           // a member reference to a class record of a named class
    PrimitiveArray = 7,  // a member reference to a single-dimension primitive array
};

enum class NrbfPrimitive : std::uint8_t {
    Boolean = 1,  // one byte, 0 or 1
    Int32 = 8,    // four bytes, little-endian
};

// The fixed values of the stream header: the root object is id 1, there are no header
// records (id -1), format version 1.0.
struct NrbfHeader {
    static constexpr std::int32_t kRootId = 1;
    static constexpr std::int32_t kHeaderId = -1;
    static constexpr std::int32_t kMajorVersion = 1;
    static constexpr std::int32_t kMinorVersion = 0;
    // Object ids after the root: the library record takes 2, referenced objects 3, 4, ...
    static constexpr std::int32_t kLibraryId = 2;
};

// What the reader accepts and the writer agrees to write. Our records are a few dozen values;
// the caps only keep a hostile file from making us allocate or recurse without bound.
struct NrbfLimits {
    static constexpr std::int32_t kMaxArrayLength = 1 << 16;  // elements of one array
    static constexpr std::int32_t kMaxMembers = 256;          // members of one class
    static constexpr std::uint32_t kMaxStringBytes = 4096;    // class, member, library names
    static constexpr int kMaxRecords = 1024;                  // records of one stream
    static constexpr int kMaxDepth = 16;                      // objects nested in objects
};
