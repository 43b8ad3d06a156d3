#include <gtest/gtest.h>

#include <vector>

#include "content/vehicles/Fleet.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "support/EngineFixture.h"
#include "vehicles/NameCars.h"
#include "vehicles/VehicleParent.h"

namespace {

class NameCarsGarageTest : public EngineFixture {};

// The tool numbers the garage's cars in the director's garage order, which is the order the
// garages store them by: every template comes out carrying the number the tool gives it.
TEST_F(NameCarsGarageTest, theIdsItGivesMatchTheOrderOfTheGarageCars) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->SetEnabled(false);
    Fleet::Give(*gm);
    ASSERT_EQ(static_cast<int>(gm->garageCars.size()), Fleet::kGarageSize);
    NameCars* tool = GameObject::Create("Name Cars")->AddComponent<NameCars>();
    std::vector<int> built;
    for (const Prefab* p : gm->garageCars) {
        GameObject* car = p ? Object::Instantiate(*p) : nullptr;
        VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
        built.push_back(vp ? vp->id : -1);
        if (vp) vp->id = -99;
        tool->cars.push_back(car);
    }
    tool->SetID();
    for (size_t i = 0; i < tool->cars.size(); ++i) {
        const GameObject* car = tool->cars[i].get();
        if (!car) {
            EXPECT_EQ(static_cast<int>(i), Fleet::kAeroplane);  // the one empty slot
            continue;
        }
        const VehicleParent* vp = car->GetComponent<VehicleParent>();
        ASSERT_NE(vp, nullptr) << i;
        EXPECT_EQ(vp->id, static_cast<int>(i));
        EXPECT_EQ(vp->id, built[i]) << car->name();
    }
    EXPECT_EQ(tool->cars[Fleet::kCart]->GetComponent<VehicleParent>()->id, 36);
}

}  // namespace
