#pragma once

// Random looks for a waiting rider and for the taxi's passenger: one headwear, eyewear,
// moustache and beard each (all hidden by default) and a clothing texture. A waiting rider
// (`Pickup`) shows them at once; the passenger takes the boarded rider's with SetVisuals and
// goes bare again when it is switched off.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Material;
class Texture2D;

class RiderRandomiser final : public Behaviour {
public:
    std::vector<Ref<GameObject>> Headwear, Eyewear, Moustaches, Beards;
    int headId = 0, eyeId = 0, moustId = 0, beardId = 0;
    std::shared_ptr<Texture2D> cloths;
    std::vector<std::shared_ptr<Material>> mats;  // the skinned mesh's materials
    bool Pickup = false;                          // a waiting rider, not the passenger
    std::array<int, 4> visualIds = {-1, -1, -1, -1};  // head, eye, moustache, beard last shown

    void SetVisuals(int head, int eye, int moustache, int beard, std::shared_ptr<Texture2D> clothTex);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void GatherMats();
};
