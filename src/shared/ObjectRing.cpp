/*
 * Keeps no state of its own: the caller owns the list and the cursor, and has to pass the same
 * pair each time for the rotation to hold.
 */
#include "shared/ObjectRing.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace ObjectRing {

GameObject* Take(std::vector<Ref<GameObject>>& list, int& cursor, int size, const Prefab* tpl, Prep prep,
                 const char* owner) {
    if (!tpl) {
        Debug::LogErrorF(owner, ": a pool has no template");
        return nullptr;
    }
    if (static_cast<int>(list.size()) < size) {
        GameObject* fresh = Object::Instantiate(*tpl);
        // A fresh object skips prep. With size 3 and the cursor at 0, three calls fill slots 0 to
        // 2 and the fourth reuses slot 0.
        list.emplace_back(fresh);
        return fresh;
    }
    // Wraps before use, so a cursor left at 3 with size 3 becomes 0.
    if (cursor >= size || cursor < 0) cursor = 0;
    GameObject* entry = list[static_cast<std::size_t>(cursor)].get();
    if (!entry) {
        // Destroyed since it was last handed out: a new one takes its place.
        entry = Object::Instantiate(*tpl);
        list[static_cast<std::size_t>(cursor)] = Ref<GameObject>(entry);
    }
    switch (prep) {
        case Prep::Detach: entry->transform()->SetParent(nullptr, true); break;
        case Prep::SwitchOn: entry->SetActive(true); break;
        case Prep::SwitchOff: entry->SetActive(false); break;
    }
    ++cursor;
    return entry;
}

}  // namespace ObjectRing
