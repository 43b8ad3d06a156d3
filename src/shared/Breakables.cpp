/*
 * Broken objects are switched off, not destroyed, so a caller's list can restore them in the order
 * they broke.
 */
#include "shared/Breakables.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Breakables {

Transform* WholeFence(Transform* piece) {
    if (!piece) return nullptr;
    Transform* whole = piece->parent() ? piece->parent() : piece;
    return whole->gameObject()->activeSelf() ? whole : nullptr;
}

void Hide(std::vector<Ref<GameObject>>& list, GameObject* broken) {
    list.emplace_back(broken);
    broken->SetActive(false);
}

void BringBackOldest(std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return;
    if (GameObject* first = list.front().get()) first->SetActive(true);
    // An entry whose reference is null leaves too, using up one call.
    list.erase(list.begin());
}

}  // namespace Breakables
