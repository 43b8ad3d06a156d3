#pragma once

// Makes and removes the local copies of networked objects. The game's glue builds the
// object from its template by name and binds it to the view; tests record the calls.

class NetView;

class NetObjectHandler {
public:
    virtual ~NetObjectHandler() = default;
    // Runs synchronously: for the local player inside Instantiate, for remote copies while
    // the client delivers the room's events. May instantiate further objects.
    virtual void OnNetworkInstantiate(NetView& view) = 0;
    // The view is still registered and readable during the call.
    virtual void OnNetworkDestroy(NetView& view) = 0;
};
