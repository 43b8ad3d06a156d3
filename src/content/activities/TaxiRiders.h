#pragma once

// The taxi job's people: the places where riders wait for a cab (sidewalks across the city
// and the small town, also the fares' destinations), the waiting rider template with its
// hailing animation, and the accessory sets every rider and passenger draws a look from.
//
// A rider is three levels deep: the root stands on the spot, its first child "Model" is the
// part that turns toward the taxi, and that model's first child "Person" is the humanoid
// that carries the looks.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class AnimatorController;
class GameObject;
class Prefab;
class Transform;

namespace TaxiRiders {

inline constexpr const char* kTemplateName = "Taxi Rider";
inline constexpr const char* kPointsName = "Rider Spawn Points";
inline constexpr const char* kModelName = "Model";
inline constexpr const char* kPersonName = "Person";

// One waiting place: feet on the sidewalk, facing the road.
struct Spot {
    const char* name;
    Vector3 position;
    float yaw;
};
// Every waiting place, city first, then the small town.
std::span<const Spot> Spots();
// "Rider Spawn Points" with one child per spot, in table order, built into the scene being built.
Transform* BuildPoints();

// The accessory choices on one humanoid, all hidden. Each set starts with empty entries, so a
// drawn look is often bare-headed, clean-shaven or without glasses.
struct Accessories {
    std::vector<GameObject*> headwear, eyewear, moustaches, beards;
};
Accessories Dress(GameObject* person);

// A humanoid of a random build and skin for a rider or a passenger, its accessories added
// (hidden); `height` > 0 sets its height in metres. Its own animator is left without a graph: the one above it plays the clips.
GameObject* Person(const std::string& name, Transform* parent, float height = 0.f);

// The waiting rider's graph: standing with now and then an arm up to hail the cab.
std::shared_ptr<AnimatorController> WaitingGraph();

// A waiting rider, as the template builds it; `fit` (may be null) adds the look component to
// the person before its Awake.
using Fit = void (*)(GameObject* person, const Accessories& looks, bool pickup);
GameObject* BuildRider(Fit fit);
// Registers the template once per process, building riders with `fit`.
const Prefab* Template(Fit fit);

}  // namespace TaxiRiders
