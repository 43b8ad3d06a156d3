#pragma once

// Makes the game objects of networked objects from the templates registered as Prefabs,
// by template name: the local copy inside NetworkClient::Instantiate, the other copies as
// the room's events arrive. Each copy's root gets a NetworkView bound to the view before
// any Awake runs. A view's object is destroyed (at the end of the frame) with the view.
// One per engine context; Install makes it the client's object handler.

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "platform/multiplayer/NetObjectHandler.h"
#include "platform/multiplayer/NetValue.h"

class GameObject;
class NetView;

class NetworkObjectFactory final : public NetObjectHandler {
public:
    static NetworkObjectFactory& Install();

    // The game's calls: a networked copy of a template, returned as its local game object
    // (null when not in a room or the template is unknown).
    static GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                   std::uint8_t group = 0, std::vector<NetValue> data = {});
    // Master client only: owned by the room, it stays when its maker leaves.
    static GameObject* InstantiateRoomObject(const std::string& templateName, Vector3 position,
                                             Quaternion rotation, std::uint8_t group = 0,
                                             std::vector<NetValue> data = {});
    // Networked destroy of the object's view (owner, or master for room objects).
    static bool Destroy(GameObject* go);
    // The local game object of a view, or null.
    static GameObject* ObjectOf(const NetView& view);

    void OnNetworkInstantiate(NetView& view) override;
    void OnNetworkDestroy(NetView& view) override;
};
