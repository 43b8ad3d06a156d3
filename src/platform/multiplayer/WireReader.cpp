/*
 * Decodes network bytes into typed values, with multi-byte numbers low byte first. The larger
 * readers are built from the smaller ones, and these all draw their bytes through Take, which
 * checks the length and moves the position. A failure is sticky: once ok_ is false, Take refuses
 * all further reads, so callers can chain reads and test the state once at the end. Outputs may
 * hold defaults or partial data after a failure and must not be used then.
 */
#include "platform/multiplayer/WireReader.h"

#include <cstring>

#include "platform/multiplayer/NetLimits.h"

// On success `out` points into the buffer itself, without a copy. On failure it is left unset, so
// callers read it only when this returns true.
bool WireReader::Take(std::size_t n, const std::uint8_t*& out) {
    if (!ok_ || n > Remaining()) {
        ok_ = false;
        return false;
    }
    out = data_.data() + pos_;
    pos_ += n;
    return true;
}

void WireReader::U8(std::uint8_t& v) {
    const std::uint8_t* p;
    if (Take(1, p)) v = p[0];
}

void WireReader::Bool(bool& v) {
    std::uint8_t b = 0;
    U8(b);
    // Only 0 and 1 are accepted, so each bool has exactly one encoding.
    if (b > 1) return Fail();
    v = b == 1;
}

void WireReader::U16(std::uint16_t& v) {
    const std::uint8_t* p;
    // The bytes 0x34 0x12 give 0x1234.
    if (Take(2, p)) v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WireReader::U32(std::uint32_t& v) {
    const std::uint8_t* p;
    if (!Take(4, p)) return;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WireReader::I32(std::int32_t& v) {
    std::uint32_t u = 0;
    U32(u);
    v = static_cast<std::int32_t>(u);
}

void WireReader::F32(float& v) {
    std::uint32_t bits = 0;
    U32(bits);
    // Copies the bits unchanged, so NaN and infinity can come out. TransformSync::Read tests for
    // them itself.
    std::memcpy(&v, &bits, sizeof v);
}

void WireReader::Vec3(Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void WireReader::Quat(Quaternion& q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}

// A 16-bit byte count, then the bytes, with no terminator. The count is checked against `max`
// before any text is copied.
void WireReader::Str(std::string& s, std::size_t max) {
    std::uint16_t n = 0;
    U16(n);
    if (n > max) return Fail();
    const std::uint8_t* p;
    if (Take(n, p)) s.assign(reinterpret_cast<const char*>(p), n);
}

template <class E>
void WireReader::Array(std::vector<E>& out) {
    std::uint16_t n = 0;
    U16(n);
    // Every element takes at least one byte, so a count above the bytes left can't be honest. A
    // count of 500 with 20 bytes left fails here, before the resize allocates anything.
    if (!ok_ || n > NetLimits::kMaxArrayLength || n > Remaining()) return Fail();
    out.resize(n);
    for (std::size_t i = 0; i < n && ok_; ++i) {
        if constexpr (std::is_same_v<E, std::int32_t>)
            I32(out[i]);
        else if constexpr (std::is_same_v<E, std::uint8_t>)
            U8(out[i]);
        else if constexpr (std::is_same_v<E, float>)
            F32(out[i]);
        else if constexpr (std::is_same_v<E, Vector3>)
            Vec3(out[i]);
        else if constexpr (std::is_same_v<E, std::string>)
            Str(out[i], NetLimits::kMaxStringValue);
        else {
            // Goes through a local because vector<bool> hands out proxies, which can't bind to a
            // bool&.
            bool b = false;
            Bool(b);
            out[i] = b;
        }
    }
}

void WireReader::Value(NetValue& v) {
    std::uint8_t tag = 0;
    U8(tag);
    // Without this, a failed read would leave tag 0 and be decoded as though that type had been
    // sent.
    if (!ok_) return;
    switch (static_cast<NetType>(tag)) {
        case NetType::Null:
            v = std::monostate{};
            return;
        case NetType::Int: {
            std::int32_t x = 0;
            I32(x);
            v = x;
            return;
        }
        case NetType::Byte: {
            std::uint8_t x = 0;
            U8(x);
            v = x;
            return;
        }
        case NetType::Bool: {
            bool x = false;
            Bool(x);
            v = x;
            return;
        }
        case NetType::Float: {
            float x = 0;
            F32(x);
            v = x;
            return;
        }
        case NetType::Vector3: {
            Vector3 x;
            Vec3(x);
            v = x;
            return;
        }
        case NetType::String: {
            std::string x;
            Str(x, NetLimits::kMaxStringValue);
            v = std::move(x);
            return;
        }
        case NetType::IntArray: {
            std::vector<std::int32_t> x;
            Array(x);
            v = std::move(x);
            return;
        }
        case NetType::ByteArray: {
            std::vector<std::uint8_t> x;
            Array(x);
            v = std::move(x);
            return;
        }
        case NetType::BoolArray: {
            std::vector<bool> x;
            Array(x);
            v = std::move(x);
            return;
        }
        case NetType::FloatArray: {
            std::vector<float> x;
            Array(x);
            v = std::move(x);
            return;
        }
        case NetType::Vector3Array: {
            std::vector<Vector3> x;
            Array(x);
            v = std::move(x);
            return;
        }
        case NetType::StringArray: {
            std::vector<std::string> x;
            Array(x);
            v = std::move(x);
            return;
        }
        default:
            Fail();
            return;
    }
}

// Replaces the table's contents. An empty key, a type not allowed for properties, or a key sent
// twice fails the whole read.
void WireReader::Props(NetProperties& p, std::size_t maxCount) {
    std::uint8_t n = 0;
    U8(n);
    if (!ok_ || n > maxCount) return Fail();
    p.clear();
    for (std::size_t i = 0; i < n && ok_; ++i) {
        std::string key;
        NetValue value;
        Str(key, NetLimits::kMaxPropertyKey);
        Value(value);
        if (!ok_) return;
        if (key.empty() || !IsPropertyType(TypeOf(value)) || p.count(key)) return Fail();
        p.emplace(std::move(key), std::move(value));
    }
}

void WireReader::Props(NetProperties& p) {
    Props(p, NetLimits::kMaxPropsPerUpdate);
}

void WireReader::Values(std::vector<NetValue>& v) {
    std::uint8_t n = 0;
    U8(n);
    // The count is limited before the resize, so the list can't grow beyond kMaxArgs.
    if (!ok_ || n > NetLimits::kMaxArgs) return Fail();
    v.resize(n);
    for (std::size_t i = 0; i < n && ok_; ++i) Value(v[i]);
}

void WireReader::Strings(std::vector<std::string>& v, std::size_t maxCount, std::size_t maxLen) {
    std::uint8_t n = 0;
    U8(n);
    if (!ok_ || n > maxCount) return Fail();
    v.resize(n);
    for (std::size_t i = 0; i < n && ok_; ++i) Str(v[i], maxLen);
}
