#pragma once

// The night figure: it stands at a random spot of its area under the effects manager's
// night scares (shown only at night, and then only by chance), and when the player walks
// into its "Spooky" trigger it jumps up 12 m in front of the player. Its "Scare" clip ends
// by sending it back to its area (Reset).

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"

class Animator;

class JumpScare final : public Behaviour {
public:
    static constexpr Vector3 kScareOffset{0.f, 1.f, 12.f};  // on the player: 12 m ahead, 1 m up

    Vector4 boundXZ;   // min x, max x, min z, max z of the area where the figure may stand
    float yPos = 4.f;  // the figure's height there
    Ref<Animator> anim;

    // Back under the night scares, at a random spot of the area (both ends included).
    void Reset();
    // The scream, the "Scare" trigger, and the figure on the player, 12 m ahead.
    void Scare();

    static void Declare(Declarations<JumpScare>& d);  // "Reset", "Scare"

protected:
    void Start() override;
};
