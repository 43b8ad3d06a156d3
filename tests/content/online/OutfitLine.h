#pragma once

// A player's outfit as one line of text, for comparing what a body wears with what a costume
// says: hat, glasses and facial hair on the body, the same on its death ragdoll, then the
// four textures (skin, shirt, trousers, shoes) of body and ragdoll by name.

#include <string>

#include "content/characters/Humanoid.h"
#include "content/online/Costumes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "shared/Costume.h"

namespace outfit_line {

// The one piece worn at `point`, by name; "(n)" when n pieces are worn there.
inline std::string Worn(Transform* point) {
    return point && point->childCount() == 1 ? point->GetChild(0)->gameObject()->name()
                                             : "(" + std::to_string(point ? point->childCount() : -1) + ")";
}

// What this client's copy `p` of a player wears.
inline std::string OutfitOf(const MPPlayerController* p) {
    if (!p || !p->avik || !p->myRagdoll) return "no copy";
    GameObject* body = p->avatar->gameObject();
    GameObject* rag = p->myRagdoll.get();
    std::string line;
    for (GameObject* who : {body, rag}) {
        for (const char* point : {Humanoid::kHeadwear, Humanoid::kEyewear, Humanoid::kMoustache}) {
            line += Worn(Humanoid::Find(who, point)) + "|";
        }
    }
    for (GameObject* who : {body, rag}) {
        const auto* mesh = who->transform()->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
        for (const auto& m : mesh->sharedMaterials()) {
            line += (m->mainTexture() ? m->mainTexture()->name : std::string("none")) + "|";
        }
    }
    return line;
}

// What OutfitOf reads for a body and ragdoll dressed in `c`.
inline std::string Expected(const Costume& c) {
    using namespace Costumes;
    const std::string items = std::string(kHatNames[static_cast<std::size_t>(c.hatId)]) + "(Clone)|" +
                              kGlassesNames[static_cast<std::size_t>(c.eyewearId)] + "(Clone)|" +
                              kMoustacheNames[static_cast<std::size_t>(c.facialHair)] + "(Clone)|";
    const std::string textures = std::string(kSkinNames[static_cast<std::size_t>(c.skinId)]) + "|" +
                                 kClothNames[static_cast<std::size_t>(c.shirtId)] + "|" +
                                 kClothNames[static_cast<std::size_t>(c.pantId)] + "|" +
                                 kClothNames[static_cast<std::size_t>(c.shoesId)] + "|";
    return items + items + textures + textures;
}

}  // namespace outfit_line
