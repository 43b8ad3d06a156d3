#pragma once

// Reads protocol fields from a received packet. Every read is bounds-checked against the
// packet and against the caps in NetLimits; the first failure makes the reader !ok() and
// every later read a no-op, so a message is parsed to the end and then accepted or dropped
// as a whole.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/multiplayer/NetValue.h"

class WireReader {
public:
    explicit WireReader(std::span<const std::uint8_t> data) : data_(data) {}

    void U8(std::uint8_t& v);
    void Bool(bool& v);
    void U16(std::uint16_t& v);
    void U32(std::uint32_t& v);
    void I32(std::int32_t& v);
    void F32(float& v);
    void Vec3(Vector3& v);
    void Quat(Quaternion& q);
    void Str(std::string& s, std::size_t max);
    void Value(NetValue& v);
    // A property update: at most `maxCount` keys, no duplicates, property types only.
    void Props(NetProperties& p, std::size_t maxCount);
    void Props(NetProperties& p);
    void Values(std::vector<NetValue>& v);
    void Strings(std::vector<std::string>& v, std::size_t maxCount, std::size_t maxLen);

    template <class T, class F>
    void List(std::vector<T>& items, std::size_t max, F&& each) {
        std::uint16_t n = 0;
        U16(n);
        // Every element takes at least one byte, so a count beyond what is left is a lie.
        if (!ok_ || n > max || n > Remaining()) return Fail();
        items.resize(n);
        for (T& item : items) {
            if (!ok_) return;
            each(*this, item);
        }
    }

    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == data_.size(); }
    std::size_t Remaining() const { return data_.size() - pos_; }
    void Fail() { ok_ = false; }

private:
    bool Take(std::size_t n, const std::uint8_t*& out);
    template <class E>
    void Array(std::vector<E>& out);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};
