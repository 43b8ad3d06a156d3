#pragma once

// Streams the world's sub-scenes: loads each additively when the player comes within its
// radius (measured across the ground, height ignored) and unloads it when the player leaves.
// The check runs once a second on foot and ten times a second in a vehicle, by a chain of
// delayed calls that never stops; a character switch or an arrest only makes single runs
// skip their work. Index 2 is the small town, index 5 the island with the military base.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class MySceneManager final : public Behaviour {
public:
    static constexpr int kSmallTown = 2;
    static constexpr int kIsland = 5;

    std::vector<std::string> sceneNames;
    std::vector<int> distance;  // load radius of each sub-scene, metres
    std::vector<Ref<Transform>> scenePositions;
    std::vector<int> loadedScenes;

    void ManageScenes();
    void LoadClosestScene(Vector3 pos);
    void LoadSmallTown(float t);

    static void Declare(Declarations<MySceneManager>& d);

protected:
    void Start() override { ManageScenes(); }

private:
    bool IsLoaded(int i) const;
    void Load(int i) const;
    Vector3 Centre(int i) const;
    void IslandArrival();
    void IslandDeparture();
};
