#pragma once

// Flickers a propeller between two materials twenty times a second, the look of blades
// turning too fast to follow.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Material;
class Renderer;

class PropellerAnimation final : public Behaviour {
public:
    bool yes = false;
    Ref<Renderer> rend;                          // on its own object, found at start
    std::vector<std::shared_ptr<Material>> mats;  // two

    static constexpr float kPeriod = 0.05f;  // s

    void Change();

    static void Declare(Declarations<PropellerAnimation>& d);

protected:
    void Start() override;
};
