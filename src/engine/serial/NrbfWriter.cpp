/*
 * Turns an NrbfObject graph into bytes in one forward pass, with nothing patched afterwards. An
 * object writes its layout and inline values at once, while its arrays and nested objects become
 * an id in place and an entry in a queue that is drained breadth first. Names and limits are
 * checked as the bytes are produced, so a failure can come halfway; the partial buffer is then
 * dropped and the caller gets an empty vector. Ids, queue and seen class names belong to one
 * writer object, made anew for each call.
 */
#include "engine/serial/NrbfWriter.h"

#include <deque>
#include <set>
#include <type_traits>

#include "engine/app/Debug.h"
#include "engine/serial/ByteWriter.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfObject.h"

namespace {
using Type = NrbfObject::Type;

// A length-prefixed string: the UTF-8 byte count in 7-bit groups, low group first, then
// the bytes.
void WriteString(ByteWriter& w, std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // The high bit on a byte says that another follows. A length of 300 gives 0xAC (low seven bits
    // 0x2C plus the flag), then 0x02; an empty string gives a single zero byte.
    while (n >= 0x80) {
        w.U8(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    w.U8(static_cast<std::uint8_t>(n));
    w.Text(s);
}

void WriteRecord(ByteWriter& w, NrbfRecord r) {
    w.U8(static_cast<std::uint8_t>(r));
}

NrbfBinaryType BinaryTypeOf(Type t) {
    switch (t) {
        case Type::Boolean:
        case Type::Int32:
            return NrbfBinaryType::Primitive;
        case Type::BooleanArray:
        case Type::Int32Array:
            return NrbfBinaryType::PrimitiveArray;
        case Type::Object:
            return NrbfBinaryType::Class;
    }
    return NrbfBinaryType::Primitive;
}

// For an array this is the element type, since the binary type already says it is an array. Object
// would come out as Int32, so WriteClass handles it before asking.
NrbfPrimitive PrimitiveOf(Type t) {
    return t == Type::Boolean || t == Type::BooleanArray ? NrbfPrimitive::Boolean
                                                         : NrbfPrimitive::Int32;
}

bool ValidName(std::string_view s) {
    return !s.empty() && s.size() <= NrbfLimits::kMaxStringBytes;
}

class GraphWriter {
public:
    bool Run(const NrbfObject& root, std::string_view library) {
        if (!ValidName(library)) return Fail("library name is empty or too long");
        WriteRecord(w_, NrbfRecord::SerializedStreamHeader);
        w_.I32(NrbfHeader::kRootId);
        w_.I32(NrbfHeader::kHeaderId);
        w_.I32(NrbfHeader::kMajorVersion);
        w_.I32(NrbfHeader::kMinorVersion);
        WriteRecord(w_, NrbfRecord::BinaryLibrary);
        w_.I32(NrbfHeader::kLibraryId);
        WriteString(w_, library);
        if (!WriteClass(root, NrbfHeader::kRootId, 0)) return false;
        // Referenced values follow in the order they were referenced; an object written from
        // the queue may add more to its end.
        while (!queue_.empty()) {
            // Copied out because pop_front destroys the entry, and WriteReferenced may push new
            // ones.
            const Pending p = queue_.front();
            queue_.pop_front();
            if (!WriteReferenced(p)) return false;
        }
        WriteRecord(w_, NrbfRecord::MessageEnd);
        return true;
    }

    std::vector<std::uint8_t> Take() { return w_.Take(); }
    const std::string& error() const { return error_; }

private:
    // member points into the caller's graph, which has to stay alive and unchanged until the queue
    // is empty.
    struct Pending {
        std::int32_t id;
        const NrbfObject::Member* member;
        int depth;
    };

    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool WriteClass(const NrbfObject& o, std::int32_t id, int depth) {
        // The root has depth 0, so kMaxDepth levels fit and the next one down is refused.
        if (depth >= NrbfLimits::kMaxDepth) return Fail("objects nested too deep");
        if (!ValidName(o.className())) return Fail("class name is empty or too long");
        if (!classes_.insert(o.className()).second) {
            return Fail("class '" + o.className() + "' appears twice in the graph");
        }
        const auto& members = o.members();
        // Checked before the count is narrowed to 32 bits below.
        if (members.size() > std::size_t(NrbfLimits::kMaxMembers)) {
            return Fail("class '" + o.className() + "' has too many members");
        }
        WriteRecord(w_, NrbfRecord::ClassWithMembersAndTypes);
        w_.I32(id);
        WriteString(w_, o.className());
        w_.I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) {
            if (!ValidName(m.name))
                return Fail("member name in '" + o.className() + "' is empty or too long");
            WriteString(w_, m.name);
        }
        // The format wants the type bytes together, then the extra type details in the same member
        // order, then the library id, and only then the values; a reader matches them by position.
        for (const auto& m : members) w_.U8(static_cast<std::uint8_t>(BinaryTypeOf(m.type())));
        for (const auto& m : members) {
            if (m.type() == Type::Object) {
                // The nested class is named here, before its own record is written, so its name is
                // checked now as well as in WriteClass later.
                const std::string& nested =
                    std::get<std::unique_ptr<NrbfObject>>(m.value)->className();
                if (!ValidName(nested)) return Fail("class name is empty or too long");
                WriteString(w_, nested);
                w_.I32(NrbfHeader::kLibraryId);
            } else {
                w_.U8(static_cast<std::uint8_t>(PrimitiveOf(m.type())));
            }
        }
        w_.I32(NrbfHeader::kLibraryId);
        for (const auto& m : members) WriteValue(m, depth);
        return true;
    }

    void WriteValue(const NrbfObject::Member& m, int depth) {
        switch (m.type()) {
            case Type::Boolean:
                w_.U8(std::get<bool>(m.value) ? 1 : 0);
                return;
            case Type::Int32:
                w_.I32(std::get<std::int32_t>(m.value));
                return;
            default:
                // The id is fixed here and the record that bears it follows later. If the root
                // holds an int, an array and an object, the int goes inline, the array gets 3 and
                // the object 4; an array inside that object gets 5 once the object is written.
                WriteRecord(w_, NrbfRecord::MemberReference);
                w_.I32(nextId_);
                queue_.push_back({nextId_++, &m, depth + 1});
                return;
        }
    }

    template <class T>
    bool WriteArray(std::int32_t id, const std::vector<T>& values, NrbfPrimitive type) {
        if (values.size() > std::size_t(NrbfLimits::kMaxArrayLength)) {
            return Fail("array of " + std::to_string(values.size()) +
                        " elements is over the limit");
        }
        WriteRecord(w_, NrbfRecord::ArraySinglePrimitive);
        w_.I32(id);
        w_.I32(static_cast<std::int32_t>(values.size()));
        w_.U8(static_cast<std::uint8_t>(type));
        // A vector of bool yields proxies, so the copy into T gives a real bool to test.
        for (const T v : values) {
            if constexpr (std::is_same_v<T, bool>) {
                w_.U8(v ? 1 : 0);
            } else {
                w_.I32(v);
            }
        }
        return true;
    }

    bool WriteReferenced(const Pending& p) {
        const auto& v = p.member->value;
        switch (p.member->type()) {
            case Type::BooleanArray:
                return WriteArray(p.id, std::get<std::vector<bool>>(v), NrbfPrimitive::Boolean);
            case Type::Int32Array:
                return WriteArray(p.id, std::get<std::vector<std::int32_t>>(v),
                                  NrbfPrimitive::Int32);
            case Type::Object:
                return WriteClass(*std::get<std::unique_ptr<NrbfObject>>(v), p.id, p.depth);
            default:
                return Fail("inline value queued as a reference");
        }
    }

    ByteWriter w_;
    std::deque<Pending> queue_;
    std::set<std::string> classes_;
    std::int32_t nextId_ = NrbfHeader::kLibraryId + 1;
    std::string error_;
};
}  // namespace

std::string NrbfWriter::LibraryName(std::string_view module) {
    return std::string(module) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfObject& root, std::string_view libraryName) {
    GraphWriter g;
    if (!g.Run(root, libraryName)) {
        Debug::LogErrorF("cannot serialise '", root.className(), "': ", g.error());
        return {};
    }
    return g.Take();
}
