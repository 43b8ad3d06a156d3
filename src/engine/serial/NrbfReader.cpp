/*
 * Turns a byte stream into one NrbfObject tree in two stages, or gives an error text. StreamParser
 * first walks the records front to back, filing libraries, classes and arrays in separate lists
 * and their ids in one shared table; references stay bare ids because their targets may come
 * later. After the message end it starts at the root id and builds the tree, taking each
 * referenced object in once. Read adds a comparison with an expected shape and logs what it
 * refuses, while Decode only returns the error.
 */
#include "engine/serial/NrbfReader.h"

// Sections: record layouts held while parsing; StreamParser (header, records, class
// records, arrays, strings); resolving references into the object tree; the public calls.

#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/serial/ByteReader.h"
#include "engine/serial/NrbfFormat.h"

namespace {
using Type = NrbfObject::Type;

// A type of its own, so that the value variant can tell a referenced id from a plain Int32 value.
struct Reference {
    std::int32_t id;
};

// binaryType decides which of the later fields mean anything; the others keep their defaults.
struct MemberDecl {
    std::string name;
    NrbfBinaryType binaryType = NrbfBinaryType::Primitive;
    NrbfPrimitive primitive = NrbfPrimitive::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // Class: the referenced class
    std::int32_t classLibrary = 0;
};

// values runs parallel to members: entry i of one belongs to entry i of the other, and Build
// relies on that.
struct ClassRecord {
    std::int32_t id = 0;
    std::string name;
    std::int32_t libraryId = 0;
    std::vector<MemberDecl> members;
    std::vector<std::variant<bool, std::int32_t, Reference>> values;
};

// Only the vector that matches type is filled; the other stays empty.
struct ArrayRecord {
    std::int32_t id = 0;
    NrbfPrimitive type = NrbfPrimitive::Int32;
    std::vector<bool> bools;
    std::vector<std::int32_t> ints;
};

enum class SlotKind { Library, Class, Array };

struct Slot {
    SlotKind kind;
    std::size_t index;  // into libraries_, classes_ or arrays_
    bool used = false;  // taken into the object tree
};

const char* PrimitiveName(NrbfPrimitive p) {
    return p == NrbfPrimitive::Boolean ? "Boolean" : "Int32";
}

bool KnownPrimitive(std::uint8_t code) {
    return code == std::uint8_t(NrbfPrimitive::Boolean) ||
           code == std::uint8_t(NrbfPrimitive::Int32);
}

class StreamParser {
public:
    explicit StreamParser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    NrbfReader::Result Run() {
        NrbfReader::Result r;
        // The order matters: the header supplies the root id, and Resolve needs the records
        // complete, since references may point forward.
        if (!ParseHeader() || !ParseRecords()) {
            r.error = std::move(error_);
            return r;
        }
        // Parsing stops right after the message end, so whatever the cursor has left is not part
        // of the stream. It is counted here, not refused.
        r.staleBytes = in_.remaining();
        r.object = Resolve();
        if (!r.object) {
            r.error = std::move(error_);
            return r;
        }
        r.libraryName = rootLibrary_;
        return r;
    }

private:
    // ---- Errors and primitive reads -------------------------------------------------------

    // A fault while parsing names the byte where it was found.
    bool Fail(std::string why) {
        // The position is the cursor's after the faulty value was read: a wrong first record kind,
        // at offset 0, is reported at byte 1. A read cut short does not move the cursor, so there
        // it is the start of the value.
        return Refuse(std::move(why) + " (at byte " + std::to_string(in_.position()) + ")");
    }

    // A fault in the graph as a whole (found after the message end).
    bool Refuse(std::string why) {
        // The first fault wins. Callers may go on reading after a failure, or fail again on the
        // way out, without hiding the cause.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    std::optional<std::uint8_t> Byte(const char* what) {
        auto v = in_.U8();
        if (!v) Fail(std::string("stream cut short reading ") + what);
        return v;
    }

    std::optional<std::int32_t> Int(const char* what) {
        auto v = in_.I32();
        if (!v) Fail(std::string("stream cut short reading ") + what);
        return v;
    }

    // For ids that must be positive. The header id is -1 in an accepted stream, so it is read with
    // Int instead.
    std::optional<std::int32_t> Id(const char* what) {
        auto v = Int(what);
        if (v && *v <= 0) {
            Fail(std::string(what) + " " + std::to_string(*v) + " is not positive");
            return std::nullopt;
        }
        return v;
    }

    // A length-prefixed string: byte count in 7-bit groups (at most five bytes), then UTF-8.
    // Names are never empty in a stream we accept.
    std::optional<std::string> Name(const char* what) {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const auto b = Byte(what);
            if (!b) return std::nullopt;
            // Four bytes carry 28 bits, so the fifth may add only three, which keeps the length
            // under 2^31. The mask also covers the continuation bit, so the loop ends here at the
            // latest.
            if (i == 4 && (*b & 0xF8) != 0) {
                Fail(std::string("bad length prefix of ") + what);
                return std::nullopt;
            }
            // Lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= std::uint32_t(*b & 0x7F) << (7 * i);
            if ((*b & 0x80) == 0) break;
        }
        // Checked before the bytes are taken, so a huge declared length is reported as such and
        // not as a short stream.
        if (length == 0 || length > NrbfLimits::kMaxStringBytes) {
            Fail(std::string(what) + " of " + std::to_string(length) + " bytes");
            return std::nullopt;
        }
        const auto bytes = in_.Bytes(length);
        if (!bytes) {
            Fail(std::string("stream cut short inside ") + what);
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end());
    }

    // Libraries, classes and arrays share one id space, so an id clashes across kinds too. The
    // index is that of a record not yet stored: the caller must append it to its list before
    // another of the same kind is claimed.
    bool Claim(std::int32_t id, SlotKind kind, std::size_t index) {
        if (!ids_.emplace(id, Slot{kind, index}).second) {
            return Fail("id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    bool KnownLibrary(std::int32_t id) const {
        const auto it = ids_.find(id);
        return it != ids_.end() && it->second.kind == SlotKind::Library;
    }

    // ---- Records ----------------------------------------------------------------------------

    bool ParseHeader() {
        const auto kind = Byte("the stream header");
        if (!kind) return false;
        if (*kind != std::uint8_t(NrbfRecord::SerializedStreamHeader)) {
            return Fail("not a serialised object stream (first record kind " +
                        std::to_string(*kind) + ")");
        }
        const auto root = Id("root id");
        const auto header = Int("header id");
        const auto major = Int("major version");
        const auto minor = Int("minor version");
        // All four are read before the test; if several fail, the message kept is that of the
        // first.
        if (!root || !header || !major || !minor) return false;
        if (*major != NrbfHeader::kMajorVersion || *minor != NrbfHeader::kMinorVersion) {
            return Fail("format version " + std::to_string(*major) + "." + std::to_string(*minor) +
                        " is not 1.0");
        }
        if (*header != NrbfHeader::kHeaderId) {
            return Fail("header id " + std::to_string(*header) + " (header records are not read)");
        }
        // Only remembered here: the root's record has not been read yet, so Resolve checks that it
        // exists and is a class.
        rootId_ = *root;
        return true;
    }

    bool ParseRecords() {
        for (int count = 0;; ++count) {
            // The message end counts as well, so at most 1023 other records can come before it.
            if (count >= NrbfLimits::kMaxRecords) return Fail("too many records");
            // Taken before the kind byte is read, so the error for an unsupported kind can name
            // that very byte. That is why it goes through Refuse, as Fail would give the position
            // after it.
            const std::size_t at = in_.position();
            const auto kind = in_.U8();
            if (!kind) return Fail("stream cut short: no message end");
            bool ok = false;
            switch (static_cast<NrbfRecord>(*kind)) {
                case NrbfRecord::MessageEnd:
                    // The only successful way out; a stream that just stops is refused above.
                    return true;
                case NrbfRecord::BinaryLibrary:
                    ok = ParseLibrary();
                    break;
                case NrbfRecord::ClassWithMembersAndTypes:
                    ok = ParseClass();
                    break;
                case NrbfRecord::ArraySinglePrimitive:
                    ok = ParseArray();
                    break;
                default:
                    return Refuse("unsupported record kind " + std::to_string(*kind) +
                                  " (at byte " + std::to_string(at) + ")");
            }
            if (!ok) return false;
        }
    }

    bool ParseLibrary() {
        const auto id = Id("library id");
        if (!id || !Claim(*id, SlotKind::Library, libraries_.size())) return false;
        auto name = Name("library name");
        if (!name) return false;
        libraries_.push_back(std::move(*name));
        return true;
    }

    bool ParseClass() {
        ClassRecord c;
        const auto id = Id("object id");
        if (!id || !Claim(*id, SlotKind::Class, classes_.size())) return false;
        c.id = *id;
        auto name = Name("class name");
        if (!name) return false;
        c.name = std::move(*name);
        const auto count = Int("member count");
        if (!count) return false;
        // Checked before the resize below, so the count in the stream cannot ask for more than 256
        // entries.
        if (*count < 0 || *count > NrbfLimits::kMaxMembers) {
            return Fail("class '" + c.name + "' declares " + std::to_string(*count) + " members");
        }
        c.members.resize(std::size_t(*count));
        for (MemberDecl& m : c.members) {
            auto memberName = Name("member name");
            if (!memberName) return false;
            // NrbfObject replaces a value when a name is set again, so a repeated name would
            // silently drop a member from the tree. Only names before this one are compared; the
            // later ones are still empty.
            for (const MemberDecl& earlier : c.members) {
                if (&earlier == &m) break;
                if (earlier.name == *memberName) {
                    return Fail("member '" + *memberName + "' of '" + c.name + "' appears twice");
                }
            }
            m.name = std::move(*memberName);
        }
        // The stream holds all names, then the types, then the library id, then the values. Each
        // step needs the earlier ones, as the values cannot be split without their types.
        if (!ParseMemberTypes(c)) return false;
        const auto library = Int("library id of the class");
        if (!library) return false;
        // Resolve and TakeReferenced use this id without looking for it again, so it must name a
        // library already in the table.
        if (!KnownLibrary(*library)) {
            return Fail("class '" + c.name + "' names library " + std::to_string(*library) +
                        ", which is not defined before it");
        }
        c.libraryId = *library;
        if (!ParseMemberValues(c)) return false;
        classes_.push_back(std::move(c));
        return true;
    }

    bool ParseMemberTypes(ClassRecord& c) {
        // Two passes, because the stream lists the type codes of all members first and only then
        // the details of each, in the same order.
        for (MemberDecl& m : c.members) {
            const auto code = Byte("member type");
            if (!code) return false;
            switch (static_cast<NrbfBinaryType>(*code)) {
                case NrbfBinaryType::Primitive:
                case NrbfBinaryType::Class:
                case NrbfBinaryType::PrimitiveArray:
                    m.binaryType = static_cast<NrbfBinaryType>(*code);
                    break;
                default:
                    return Fail("member '" + m.name + "' of '" + c.name +
                                "' has unsupported type code " + std::to_string(*code));
            }
        }
        for (MemberDecl& m : c.members) {
            if (m.binaryType == NrbfBinaryType::Class) {
                auto cls = Name("member class name");
                // Without a name the library is not read and stays empty, so the one test below
                // covers both failures.
                const auto library = cls ? Int("member class library") : std::nullopt;
                if (!library) return false;
                if (!KnownLibrary(*library)) {
                    return Fail("member '" + m.name + "' names library " +
                                std::to_string(*library) + ", which is not defined before it");
                }
                m.className = std::move(*cls);
                m.classLibrary = *library;
                continue;
            }
            // Primitive members and primitive arrays both carry one byte here: the type of the
            // value or of the elements.
            const auto code = Byte("primitive type");
            if (!code) return false;
            if (!KnownPrimitive(*code)) {
                return Fail("member '" + m.name + "' of '" + c.name +
                            "' has unsupported primitive type " + std::to_string(*code));
            }
            m.primitive = static_cast<NrbfPrimitive>(*code);
        }
        return true;
    }

    bool ParseMemberValues(ClassRecord& c) {
        // Each member adds exactly one value, which keeps values in step with members.
        for (const MemberDecl& m : c.members) {
            if (m.binaryType == NrbfBinaryType::Primitive && m.primitive == NrbfPrimitive::Int32) {
                const auto v = Int("an Int32 member");
                if (!v) return false;
                c.values.emplace_back(*v);
            } else if (m.binaryType == NrbfBinaryType::Primitive) {
                const auto v = Byte("a Boolean member");
                if (!v) return false;
                if (*v > 1)
                    return Fail("Boolean member '" + m.name + "' holds " + std::to_string(*v));
                // The test above leaves only 0 and 1, so no other byte is quietly taken as true.
                c.values.emplace_back(*v == 1);
            } else {
                const auto kind = Byte("a member reference");
                if (!kind) return false;
                if (*kind != std::uint8_t(NrbfRecord::MemberReference)) {
                    return Fail("member '" + m.name + "' of '" + c.name +
                                "' should be a member reference, found record kind " +
                                std::to_string(*kind));
                }
                const auto id = Id("referenced id");
                if (!id) return false;
                // The id is not looked up yet, since its record may come later in the stream; Take
                // does that once all records are known.
                c.values.emplace_back(Reference{*id});
            }
        }
        return true;
    }

    bool ParseArray() {
        ArrayRecord a;
        const auto id = Id("array id");
        if (!id || !Claim(*id, SlotKind::Array, arrays_.size())) return false;
        a.id = *id;
        const auto length = Int("array length");
        const auto type = length ? Byte("array element type") : std::nullopt;
        if (!type) return false;
        // Must precede the cast to size_t, which would turn a negative length into a huge one.
        if (*length < 0 || *length > NrbfLimits::kMaxArrayLength) {
            return Fail("array " + std::to_string(a.id) + " claims " + std::to_string(*length) +
                        " elements (limit " + std::to_string(NrbfLimits::kMaxArrayLength) + ")");
        }
        if (!KnownPrimitive(*type)) {
            return Fail("array " + std::to_string(a.id) + " has unsupported element type " +
                        std::to_string(*type));
        }
        a.type = static_cast<NrbfPrimitive>(*type);
        const std::size_t n = std::size_t(*length);
        // With the length capped at 65536, the byte count is at most 65536 * 4 = 262144, so the
        // product cannot overflow.
        const std::size_t elementBytes = a.type == NrbfPrimitive::Boolean ? 1 : 4;
        // The length is checked against what is really left before anything is allocated.
        const auto bytes = in_.Bytes(n * elementBytes);
        if (!bytes) return Fail("stream cut short inside array " + std::to_string(a.id));
        // Covers exactly the n elements, so the unchecked dereferences of U8 and I32 below cannot
        // meet an empty result.
        ByteReader elements(*bytes);
        if (a.type == NrbfPrimitive::Boolean) {
            a.bools.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t b = *elements.U8();
                if (b > 1) {
                    return Fail("element " + std::to_string(i) + " of Boolean array " +
                                std::to_string(a.id) + " holds " + std::to_string(b));
                }
                a.bools.push_back(b == 1);
            }
        } else {
            a.ints.reserve(n);
            for (std::size_t i = 0; i < n; ++i) a.ints.push_back(*elements.I32());
        }
        arrays_.push_back(std::move(a));
        return true;
    }

    // ---- Resolving the tree -----------------------------------------------------------------

    std::optional<NrbfObject> Resolve() {
        const auto it = ids_.find(rootId_);
        if (it == ids_.end() || it->second.kind != SlotKind::Class) {
            Refuse("root object " + std::to_string(rootId_) + " is not a class record");
            return std::nullopt;
        }
        // Marked before building, so a member that refers back to the root is refused as already
        // referenced.
        it->second.used = true;
        const ClassRecord& root = classes_[it->second.index];
        // The lookup cannot miss: ParseClass accepted the class only with a library already in the
        // table.
        rootLibrary_ = libraries_[ids_.at(root.libraryId).index];
        auto object = Build(root, 0);
        if (!object) return std::nullopt;
        // Runs after the whole tree is built, when a class or array still unused was reached by no
        // member. Libraries are exempt, as they are named by classes and not taken into the tree.
        for (const auto& [id, slot] : ids_) {
            if (slot.kind != SlotKind::Library && !slot.used) {
                Refuse("object " + std::to_string(id) + " is not part of the object graph");
                return std::nullopt;
            }
        }
        return object;
    }

    // Takes object `id` into the tree for member `m`; an object is referenced exactly once,
    // which also rules out cycles.
    Slot* Take(const MemberDecl& m, const ClassRecord& owner, std::int32_t id, SlotKind kind) {
        const std::string where = "member '" + m.name + "' of '" + owner.name + "'";
        const auto it = ids_.find(id);
        if (it == ids_.end()) {
            Refuse(where + " refers to object " + std::to_string(id) + ", which does not exist");
            return nullptr;
        }
        // Catches an array member that points at a class, the reverse, and either one pointing at
        // a library.
        if (it->second.kind != kind) {
            Refuse(where + " refers to object " + std::to_string(id) + " of the wrong kind");
            return nullptr;
        }
        if (it->second.used) {
            Refuse(where + " refers to object " + std::to_string(id) + ", already referenced");
            return nullptr;
        }
        // Set before Build goes down into the object. With A holding B and B holding A, the second
        // visit to A finds it used and stops.
        it->second.used = true;
        // The pointer stays valid through the recursion, because map entries do not move and none
        // are added after parsing.
        return &it->second;
    }

    std::optional<NrbfObject> Build(const ClassRecord& c, int depth) {
        // The root is at depth 0, so depths 0 to 15 are allowed: sixteen levels, the root
        // included. This bounds the recursion between Build and TakeReferenced.
        if (depth >= NrbfLimits::kMaxDepth) {
            Refuse("objects nested deeper than " + std::to_string(NrbfLimits::kMaxDepth));
            return std::nullopt;
        }
        NrbfObject out(c.name);
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const MemberDecl& m = c.members[i];
            // The type held by the value decides how it is set; members are set in stream order,
            // which ShapeDifference later compares.
            const auto& v = c.values[i];
            if (const bool* b = std::get_if<bool>(&v)) {
                out.SetBool(m.name, *b);
            } else if (const std::int32_t* n = std::get_if<std::int32_t>(&v)) {
                out.SetInt(m.name, *n);
            } else if (!TakeReferenced(m, c, std::get<Reference>(v).id, depth, out)) {
                return std::nullopt;
            }
        }
        return out;
    }

    bool TakeReferenced(const MemberDecl& m, const ClassRecord& owner, std::int32_t id, int depth,
                        NrbfObject& out) {
        // A member with a reference is either a primitive array or a class, since primitive
        // members store their value directly. Past this branch it must be a class.
        if (m.binaryType == NrbfBinaryType::PrimitiveArray) {
            Slot* slot = Take(m, owner, id, SlotKind::Array);
            if (!slot) return false;
            ArrayRecord& a = arrays_[slot->index];
            // The element type is stated twice, in the member's declaration and in the array
            // record, and the two must agree.
            if (a.type != m.primitive) {
                return Refuse("member '" + m.name + "' of '" + owner.name + "' is a " +
                              PrimitiveName(m.primitive) + " array, but array " +
                              std::to_string(id) + " holds " + PrimitiveName(a.type));
            }
            // The elements can be moved out because Take hands out each array once, so nobody
            // reads the emptied record later.
            if (a.type == NrbfPrimitive::Boolean) {
                out.SetBoolArray(m.name, std::move(a.bools));
            } else {
                out.SetIntArray(m.name, std::move(a.ints));
            }
            return true;
        }
        Slot* slot = Take(m, owner, id, SlotKind::Class);
        if (!slot) return false;
        const ClassRecord& nested = classes_[slot->index];
        // The class name and its library must both match the declaration; the same name from
        // another library is refused.
        if (nested.name != m.className || nested.libraryId != m.classLibrary) {
            return Refuse("member '" + m.name + "' of '" + owner.name + "' is of class '" +
                          m.className + "', but object " + std::to_string(id) + " is a '" +
                          nested.name + "'");
        }
        auto object = Build(nested, depth + 1);
        // Build has already recorded the reason, so false is enough.
        if (!object) return false;
        out.SetObject(m.name, std::move(*object));
        return true;
    }

    ByteReader in_;
    // Empty until the first fault.
    std::string error_;
    std::int32_t rootId_ = 0;
    std::string rootLibrary_;
    // Ordered by id, so when several objects are unreferenced the error names the one with the
    // lowest id.
    std::map<std::int32_t, Slot> ids_;
    std::vector<std::string> libraries_;
    std::vector<ClassRecord> classes_;
    std::vector<ArrayRecord> arrays_;
};
}  // namespace

NrbfReader::Result NrbfReader::Decode(std::span<const std::uint8_t> bytes) {
    // A new parser for each call, so no ids or errors carry over from one stream to the next.
    return StreamParser(bytes).Run();
}

std::optional<NrbfObject> NrbfReader::Read(std::span<const std::uint8_t> bytes,
                                           const NrbfObject& expected, std::string_view source) {
    // Two gates follow: the stream must decode, then its tree must have the expected shape. Either
    // failure logs one line and returns nullopt.
    Result r = Decode(bytes);
    if (!r.object) {
        Debug::LogErrorF(source, ": refused as a '", expected.className(), "' record: ", r.error);
        return std::nullopt;
    }
    // Called on expected, so the text reads as found against expected. Array lengths are not
    // compared, so a caller that indexes into an array must check its size.
    if (auto why = expected.ShapeDifference(*r.object)) {
        Debug::LogErrorF(source, ": not a '", expected.className(), "' record: ", *why);
        return std::nullopt;
    }
    // Only a warning: the record itself was complete and has passed both checks.
    if (r.staleBytes > 0) {
        Debug::LogWarningF(source, ": ignored ", r.staleBytes,
                           " stale bytes after the end of the stream");
    }
    // The move is spelled out because a member of a local is not moved implicitly; without it the
    // whole tree would be copied.
    return std::move(r.object);
}
