#pragma once

// Turns the roadside billboards to face the player when he comes near, about the vertical
// only, so their pictures always read upright. Nothing here runs on its own: the scene
// schedules UpdateBillBoard (the world calls it a few times a second).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

class BillboardManager final : public Behaviour {
public:
    std::vector<Ref<GameObject>> billboards;  // their forward (+z) side carries the picture
    int billboardDistance = 50;               // metres; a billboard turns only nearer than this

    void UpdateBillBoard();

    static void Declare(Declarations<BillboardManager>& d);  // "UpdateBillBoard"
};
