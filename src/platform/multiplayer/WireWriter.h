#pragma once

// Appends little-endian protocol fields to a byte buffer. Its method names match
// WireReader's, so one field list per message (see NetMessages.h) both writes and reads it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/multiplayer/NetValue.h"

class WireWriter {
public:
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void Vec3(const Vector3& v);
    void Quat(const Quaternion& q);
    void Str(const std::string& s, std::size_t max);
    void Value(const NetValue& v);
    void Props(const NetProperties& p);
    void Props(const NetProperties& p, std::size_t /*max*/) { Props(p); }
    void Values(const std::vector<NetValue>& v);
    void Strings(const std::vector<std::string>& v, std::size_t maxCount, std::size_t maxLen);

    template <class T, class F>
    void List(const std::vector<T>& items, std::size_t /*max*/, F&& each) {
        U16(static_cast<std::uint16_t>(items.size()));
        for (const T& item : items) each(*this, item);
    }

    bool ok() const { return true; }

private:
    std::vector<std::uint8_t> bytes_;
};
