#pragma once

// The costume catalogue: four parents whose children are the item models in id order, and
// the skin and cloth textures by id. The avatar rig dresses bodies from it and the
// customisation panel lists it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MorviItem;
class Texture2D;

class VrelTemplate final : public Component {
public:
    Ref<Transform> HeadWears;   // hats, by hatId
    Ref<Transform> Glasses;     // by eyewearId
    Ref<Transform> Moustaches;  // by facialHair
    Ref<Transform> Beards;      // by beardId (never worn)
    std::vector<std::shared_ptr<Texture2D>> skins;    // by skinId
    std::vector<std::shared_ptr<Texture2D>> clothes;  // by shirtId, pantId and shoesId

    // A new list of the items' MorviItem, in child order; empty when the parent has no
    // children (an item without one reads as null).
    std::vector<Ref<MorviItem>> GetHats() const { return ItemsOf(HeadWears.get()); }
    std::vector<Ref<MorviItem>> GetGlasses() const { return ItemsOf(Glasses.get()); }
    std::vector<Ref<MorviItem>> GetMoustaches() const { return ItemsOf(Moustaches.get()); }
    std::vector<Ref<MorviItem>> GetBeards() const { return ItemsOf(Beards.get()); }

private:
    static std::vector<Ref<MorviItem>> ItemsOf(const Transform* parent);
};
