#pragma once

// Cars parked along the city's kerbs. Each street piece of the grid may hold one, mid-block
// on the right-hand kerb of its direction, never on the two avenues that cross by the start
// (except one at the avenue's kerb a short walk from the first hero), nor on a street piece
// with a spike strip. A district's cars are built into the world's base scene the first time
// the district streams in, so a car driven away outlives its district. Parked cars carry
// their input bridge switched off and their engine silent until someone gets in.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content/world/CityDistricts.h"
#include "engine/core/Behaviour.h"

class GameObject;

namespace ParkedCars {

struct Spot {
    CityDistricts::District district;
    Vector3 pos;  // the car's root over the road, at the height it rests at
    float yaw;
    int garageId;
};

// Every spot in the city, in a fixed order.
const std::vector<Spot>& Spots();

// Builds the cars of one district into the active scene; returns them.
std::vector<GameObject*> Place(CityDistricts::District d);

}  // namespace ParkedCars

// In the world's base scene: places each city district's parked cars once, when the
// district's sub-scene has loaded.
class ParkedCarSpawner final : public Behaviour {
public:
    std::vector<std::string> districtScenes;  // sub-scene names, by District

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t token_ = 0;
    std::set<int> placed_;
};
