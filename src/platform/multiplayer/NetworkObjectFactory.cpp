/*
 * Turns network views into game objects and back. The static calls ask NetworkClient for a view;
 * the client calls OnNetworkInstantiate on the installed handler, which builds the object and
 * stores it in the view's component field. ObjectOf reads that field, both for the value returned
 * to the game and for the later destroy.
 */
#include "platform/multiplayer/NetworkObjectFactory.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Prefab.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"

NetworkObjectFactory& NetworkObjectFactory::Install() {
    NetworkObjectFactory& f = Engine::Get().Service<NetworkObjectFactory>();
    NetworkClient::Get().SetObjectHandler(&f);
    return f;
}

GameObject* NetworkObjectFactory::ObjectOf(const NetView& view) {
    // The pointer form of any_cast gives null instead of throwing, so a view whose template was
    // not found yields no object.
    if (const auto* ref = std::any_cast<Ref<GameObject>>(&view.component)) return ref->get();
    return nullptr;
}

GameObject* NetworkObjectFactory::Instantiate(const std::string& templateName, Vector3 position,
                                              Quaternion rotation, std::uint8_t group, std::vector<NetValue> data) {
    // The handler has to be set before the client call, because the local object is built inside
    // it.
    Install();
    auto view = NetworkClient::Get().Instantiate(templateName, position, rotation, group, std::move(data));
    return view ? ObjectOf(*view) : nullptr;
}

GameObject* NetworkObjectFactory::InstantiateRoomObject(const std::string& templateName, Vector3 position,
                                                        Quaternion rotation, std::uint8_t group,
                                                        std::vector<NetValue> data) {
    Install();
    auto view = NetworkClient::Get().InstantiateRoomObject(templateName, position, rotation, group, std::move(data));
    return view ? ObjectOf(*view) : nullptr;
}

bool NetworkObjectFactory::Destroy(GameObject* go) {
    NetworkView* v = go ? go->GetComponent<NetworkView>() : nullptr;
    if (!v || !v->netView()) {
        Debug::LogError("network: destroy of an object that is not networked");
        return false;
    }
    // The game object is not destroyed here; that is left to OnNetworkDestroy.
    return NetworkClient::Get().Destroy(*v->netView());
}

void NetworkObjectFactory::OnNetworkInstantiate(NetView& view) {
    const Prefab* prefab = Prefab::Find(view.TemplateName());
    if (!prefab) {
        Debug::LogErrorF("network: no template \"", view.TemplateName(), "\" for view ", view.ViewID());
        return;
    }
    // The component shares ownership of the view, and a plain reference cannot give that, so the
    // shared pointer is looked up by id. If the lookup gives null, Bind leaves the component
    // unbound.
    std::shared_ptr<NetView> shared = NetworkClient::Get().FindView(view.ViewID());
    // One batch around the build and the binding: Awake runs only once the view is bound,
    // still before Instantiate returns.
    Lifecycle& lifecycle = Engine::Get().lifecycle();
    lifecycle.BeginBatch();
    GameObject* go = Object::Instantiate(*prefab, view.SpawnPosition(), view.SpawnRotation());
    if (go) {
        NetworkView* nv = go->GetComponent<NetworkView>();
        // A template may come without a NetworkView; its object then gets one here.
        if (!nv) nv = go->AddComponent<NetworkView>();
        nv->Bind(shared);
        view.component = Ref<GameObject>(go);
    }
    lifecycle.EndBatch();
}

void NetworkObjectFactory::OnNetworkDestroy(NetView& view) {
    if (GameObject* go = ObjectOf(view)) Object::Destroy(go);
}
