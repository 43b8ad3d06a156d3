/*
 * Walks a parent's children into a fresh list on each call, keeping a null entry in place so that
 * list positions still match ids.
 */
#include "shared/VrelTemplate.h"

#include "engine/core/GameObject.h"
#include "shared/MorviItem.h"

std::vector<Ref<MorviItem>> VrelTemplate::ItemsOf(const Transform* parent) {
    std::vector<Ref<MorviItem>> items;
    if (!parent) return items;
    items.reserve(static_cast<std::size_t>(parent->childCount()));
    for (int i = 0; i < parent->childCount(); ++i) {
        items.emplace_back(parent->GetChild(i)->gameObject()->GetComponent<MorviItem>());
    }
    return items;
}
