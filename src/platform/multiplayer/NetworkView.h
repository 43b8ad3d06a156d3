#pragma once

// A networked object's view as a component on its root: the bridge between the object's
// components and its NetView. It gathers the remote-call handlers of every
// NetworkBehaviour on the object and calls the observed components' state-stream
// callbacks in order. Bound by NetworkObjectFactory before the object's Awake runs, so
// creation code can already ask IsMine.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetValue.h"

class NetPlayer;
class NetView;

class NetworkView final : public Component {
public:
    NetworkView() = default;
    // A copy made by Instantiate of a live object is not networked until it is bound.
    NetworkView(const NetworkView& other);

    // The components whose stream callbacks run, in this order (each must be a
    // NetworkObservable); empty means every NetworkObservable on the object.
    std::vector<Ref<Component>> observed;

    std::int32_t ViewID() const;
    bool IsMine() const;
    bool IsRoomObject() const;
    NetPlayer* Owner() const;
    const std::vector<NetValue>& InstantiationData() const;
    bool isBound() const { return view_ != nullptr; }
    const std::shared_ptr<NetView>& netView() const { return view_; }

    bool RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args = {});
    bool RPC(const std::string& method, const NetPlayer& to, std::vector<NetValue> args = {});

    // Ties this object to its view and installs the handlers of its components.
    void Bind(std::shared_ptr<NetView> view);
    // Collects the handlers again, after components were added or removed.
    void RefreshRemoteCalls();

    // The object's view, found from any of its components (the root's NetworkView).
    static NetworkView* Of(const Component& c);

protected:
    // Gone on this client without a networked destroy (a scene unload, a plain Destroy):
    // the view is forgotten here, so FindView no longer returns it.
    void OnDestroy() override;

private:
    std::shared_ptr<NetView> view_;
};
