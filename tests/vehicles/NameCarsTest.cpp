/*
 * Runs the NameCars tool on plain objects and reads the outcome from vehicle ids, object names and
 * the captured log. Each test fills the tool's list or builds a tree below it, then calls one
 * method directly, with no frame stepped. Tests that read the log clear it just before the call,
 * so that messages from the setup do not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "vehicles/NameCars.h"
#include "vehicles/VehicleParent.h"
#include "VehicleFixture.h"

namespace {

class NameCarsTest : public VehicleFixture {
protected:
    GameObject* Named(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }
    NameCars* Tool(const std::string& name = "Name Cars") { return Named(name)->AddComponent<NameCars>(); }
};

TEST_F(NameCarsTest, setIdNumbersTheCarsByTheirPlaceAndSkipsEmptySlots) {
    NameCars* tool = Tool();
    std::vector<VehicleParent*> roots;
    for (int i = 0; i < 3; ++i) {
        GameObject* car = Named("Car " + std::to_string(i));
        // Starting from 99 makes every write visible, even the id 0 of the first car.
        roots.push_back(car->AddComponent<VehicleParent>([](VehicleParent& v) { v.id = 99; }));
        tool->cars.push_back(car);
    }
    tool->cars.insert(tool->cars.begin() + 1, Ref<GameObject>());  // an empty slot keeps its number
    // An object without a VehicleParent has no id to set and must simply be passed over.
    tool->cars.push_back(Named("Not A Car"));
    tool->SetID();
    EXPECT_EQ(roots[0]->id, 0);
    EXPECT_EQ(roots[1]->id, 2);
    EXPECT_EQ(roots[2]->id, 3);
}

TEST_F(NameCarsTest, setNamesAndIdsLogsThePartPastTheFirstUnderscoreAndItsPlace) {
    NameCars* tool = Tool();
    for (const char* name : {"Saloon_Red", "Plain", "V_Drift_Car", "Trailing_"}) tool->cars.push_back(Named(name));
    logs.clear();
    tool->SetNamesandIds();
    // The index is that of the first underscore, counted from 0: 6 in Saloon_Red. Later
    // underscores stay in the part, and a trailing one leaves it empty, hence the leading space.
    const std::vector<std::string> expected = {"Red index: 6", "Drift_Car index: 1", " index: 8"};
    EXPECT_EQ(logs, expected);
    EXPECT_EQ(tool->cars[0]->name(), "Saloon_Red");  // names stay
}

TEST_F(NameCarsTest, setNamesAndIdsLogsNothingForNamesWithoutAnUnderscore) {
    NameCars* tool = Tool();
    for (const char* name : {"Saloon", "Tuk Tuk", "Kart-2"}) tool->cars.push_back(Named(name));
    logs.clear();
    tool->SetNamesandIds();
    EXPECT_TRUE(logs.empty());
}

TEST_F(NameCarsTest, renameRagdollTurnsEveryUnderscoreIntoAColonDownTheTree) {
    NameCars* tool = Tool("Rig_Root");
    Transform* root = tool->transform();
    GameObject* spine = Named("Bip_01_Spine", root);
    GameObject* hand = Named("Hand", spine->transform());
    GameObject* finger = Named("L_Finger", hand->transform());
    GameObject* outside = Named("Other_Rig");
    logs.clear();
    tool->RenameRagdoll();
    EXPECT_EQ(tool->gameObject()->name(), "Rig:Root");
    EXPECT_EQ(spine->name(), "Bip:01:Spine");
    EXPECT_EQ(hand->name(), "Hand");
    EXPECT_EQ(finger->name(), "L:Finger");
    EXPECT_EQ(outside->name(), "Other_Rig");
    // Parents come before children. Hand has no underscore, so it is not logged, but its child is
    // still reached.
    const std::vector<std::string> expected = {"Rig:Root", "Bip:01:Spine", "L:Finger"};
    EXPECT_EQ(logs, expected);
}

}  // namespace
