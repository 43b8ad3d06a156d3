/*
 * Both reads share the cursor next_, which moves only when a stored value is handed out, so they
 * mix freely.
 */
#include "platform/multiplayer/NetStream.h"

NetValue NetStream::ReceiveNext() {
    if (next_ >= values_.size()) return std::monostate{};
    return values_[next_++];
}

bool NetStream::ReceiveNext(float& out) {
    if (next_ >= values_.size()) return false;
    const float* f = std::get_if<float>(&values_[next_]);
    if (!f) return false;
    out = *f;
    ++next_;
    return true;
}
