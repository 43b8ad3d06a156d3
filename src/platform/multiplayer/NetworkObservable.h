#pragma once

// The state-stream side of a networked component: the owner's copy writes its values in
// OnSerializeView at the send rate, the other copies read them back in the same order.

class NetPlayer;
class NetStream;

class NetworkObservable {
public:
    virtual ~NetworkObservable() = default;
    virtual void OnSerializeView(NetStream& stream, NetPlayer* sender) = 0;
};
