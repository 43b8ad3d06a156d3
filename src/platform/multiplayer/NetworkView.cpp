/*
 * Connects a game object's components to its network view. Bind stores the view, registers the
 * components' remote calls on it and installs the stream handler; from then on queries and
 * outgoing calls are forwarded to the view. Before binding, queries return neutral values and
 * calls fail with a log line.
 */
#include "platform/multiplayer/NetworkView.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkObservable.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
// InstantiationData returns a reference, so an unbound view needs an empty list that outlives the
// call.
const std::vector<NetValue> kNoData;
}

// The view pointer is left out on purpose: a copy sharing it would, when destroyed, make the
// client forget the original's view through OnDestroy.
NetworkView::NetworkView(const NetworkView& other) : Component(other), observed(other.observed) {}

std::int32_t NetworkView::ViewID() const { return view_ ? view_->ViewID() : 0; }
bool NetworkView::IsMine() const { return view_ && view_->IsMine(); }
bool NetworkView::IsRoomObject() const { return view_ && view_->IsRoomObject(); }
NetPlayer* NetworkView::Owner() const { return view_ ? view_->Owner() : nullptr; }

const std::vector<NetValue>& NetworkView::InstantiationData() const {
    return view_ ? view_->InstantiationData() : kNoData;
}

bool NetworkView::RPC(const std::string& method, RpcTarget target, std::vector<NetValue> args) {
    if (!view_) {
        Debug::LogErrorF("network: call \"", method, "\" on ", name(), ", which is not networked");
        return false;
    }
    return view_->RPC(method, target, std::move(args));
}

bool NetworkView::RPC(const std::string& method, const NetPlayer& to, std::vector<NetValue> args) {
    if (!view_) {
        Debug::LogErrorF("network: call \"", method, "\" on ", name(), ", which is not networked");
        return false;
    }
    return view_->RPC(method, to, std::move(args));
}

void NetworkView::Bind(std::shared_ptr<NetView> view) {
    view_ = std::move(view);
    if (!view_) return;
    RefreshRemoteCalls();
    // The view keeps this handler and may outlive the component, so it captures a Ref instead of
    // this and drops the update once the component is gone.
    view_->SetStreamHandler([self = Ref<NetworkView>(this)](NetStream& stream, NetPlayer* sender) {
        NetworkView* v = self.get();
        if (!v) return;
        // Gathered anew for each update, so changes to observed apply without binding again. The
        // list is complete before the first callback runs, so a callback that adds a component
        // does not disturb the loop over them.
        std::vector<NetworkObservable*> parts;
        if (v->observed.empty()) {
            for (Component* c : v->gameObject()->components()) {
                if (auto* o = dynamic_cast<NetworkObservable*>(c)) parts.push_back(o);
            }
        } else {
            for (const Ref<Component>& c : v->observed) {
                // Null entries and components of other types are skipped. Values are read in the
                // order they were written, so the owner and the other copies need the same
                // components in the same order.
                if (auto* o = dynamic_cast<NetworkObservable*>(c.get())) parts.push_back(o);
            }
        }
        for (NetworkObservable* o : parts) o->OnSerializeView(stream, sender);
    });
}

void NetworkView::RefreshRemoteCalls() {
    if (!view_) return;
    // This only sets handlers and removes none; one left from a destroyed component finds its Ref
    // empty and does nothing.
    for (NetworkBehaviour* b : gameObject()->GetComponents<NetworkBehaviour>()) {
        for (const RemoteCall& rc : RemoteCallsOf(*b)) {
            // The declaration lives as long as the program; the component may go first.
            view_->SetRpcHandler(rc.row.name, [ref = Ref<NetworkBehaviour>(b), call = &rc.call](
                                                  const std::vector<NetValue>& args, const RpcInfo& info) {
                if (NetworkBehaviour* target = ref.get()) (*call)(*target, args, info);
            });
        }
    }
}

void NetworkView::OnDestroy() {
    if (!view_) return;
    // No client is made just to be told (objects also go at context teardown).
    if (auto* client = Engine::Get().FindService<NetworkClient>()) client->ForgetView(*view_);
}

NetworkView* NetworkView::Of(const Component& c) { return c.GetComponentInParent<NetworkView>(); }
