#pragma once

// The renderer child of every walking person: dresses the person in a random suit (gang
// members in zombie clothes, officers in their uniform) and switches the person's animator
// and rig with its own visibility, so unseen people cost little.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ManAI;
class Material;

class Culler final : public Behaviour {
public:
    Ref<ManAI> man;                           // the parent's
    Ref<Transform> root;                      // the body point the corpse removal measures from
    std::vector<std::shared_ptr<Material>> mats;  // the renderer's own copies
    // Materials before this slot (the skin of a body whose first slot is skin) keep their look.
    int firstClothSlot = 0;

    void ChangeClothes();

    static void Declare(Declarations<Culler>& d);

protected:
    void Awake() override;
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};
