#pragma once

// The player's helicopters on their pads, one in the city park and one at the island base.
// Each is built into the world's base scene the first time its pad's sub-scene streams in,
// so a helicopter flown away outlives the place it stood.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class GameObject;

namespace Helipads {

struct Pad {
    const char* scene;  // the sub-scene the pad lies in
    Vector3 at;         // the pad's centre at its surface
    float yaw;          // the parked helicopter's heading
};

const std::vector<Pad>& All();
GameObject* Place(const Pad& pad);

}  // namespace Helipads

class HelipadSpawner final : public Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t token_ = 0;
    std::set<std::string> placed_;
};
