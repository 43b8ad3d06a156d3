#pragma once

// The rig on every player object's third-person body. This much of it keeps what the player
// is dressed in and his voice line; dressing the body, the head's look-at, the gun's aim
// and the left hand, speech and the spawn-protection outline come with the avatar rig.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "shared/Costume.h"

class AvatarIk final : public Behaviour {
public:
    // On the owner's copy the cross-scene costume itself (handed over at creation), so a
    // change in the store shows here too; elsewhere this copy's own.
    std::shared_ptr<Costume> myCostume = std::make_shared<Costume>();
    std::array<std::int32_t, 3> myQuote{};  // the voice line's word ids
    float quotePitch = 1.f;                 // the voice's pitch
    Vector3 lookAtPos;                      // where the player looks
    bool IsAiming = false;
    int costumesShown = 0;  // how many times the body was dressed

    void SetMyCostume(std::int32_t head, std::int32_t eye, std::int32_t moustache, std::int32_t beard,
                      std::int32_t skin, std::int32_t shirt, std::int32_t pant, std::int32_t shoes);
    void SetMyQuote(std::int32_t w1, std::int32_t w2, std::int32_t w3, float p);
};
