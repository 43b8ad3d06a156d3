#pragma once

// One update of a view's state stream. The owner's copy writes values in a fixed order on
// each send; the other copies read them back in the same order. Updates travel
// unreliable and sequenced: a late one is dropped, the latest wins.

#include <cstddef>
#include <vector>

#include "platform/multiplayer/NetValue.h"

class NetStream {
public:
    static NetStream ForWriting() { return NetStream(true, {}); }
    static NetStream ForReading(std::vector<NetValue> values) {
        return NetStream(false, std::move(values));
    }

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }

    void SendNext(NetValue v) { values_.push_back(std::move(v)); }
    // The next value, or null past the end.
    NetValue ReceiveNext();
    // The next value when it is a float; otherwise false and nothing is consumed, so a
    // reader can stop at the first value of the wrong kind.
    bool ReceiveNext(float& out);

    std::size_t Count() const { return values_.size(); }
    const std::vector<NetValue>& values() const { return values_; }

private:
    NetStream(bool writing, std::vector<NetValue> values)
        : writing_(writing), values_(std::move(values)) {}
    bool writing_;
    std::vector<NetValue> values_;
    std::size_t next_ = 0;
};
