// The drive button enters the kind of vehicle whose door the player stands at, never another
// one in reach at the same time.

#include <gtest/gtest.h>

#include <string>

#include "interface/MobileInputGet.h"
#include "vehicles/HeliFixture.h"
#include "vehicles/VehicleFixture.h"

namespace {

struct DriveCase {
    const char* name;
    VehicleType type;
    bool car, heli;  // entered afterwards
};
const DriveCase kDrives[] = {
    {"aCarDoorEntersTheCar", VehicleType::Car, true, false},
    {"aHelicopterDoorEntersTheHelicopter", VehicleType::Helicopter, false, true},
    {"aPlaneDoorWithNoPlaneEntersNothing", VehicleType::Plane, false, false},
};

class DriveButton : public HeliFixture, public testing::WithParamInterface<DriveCase> {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        points[0]->SetPosition({0.f, 0.f, -10.f});
        gm->SpawnPlayer(0);
        BuildHeli({0.f, 1.f, 0.f}, false);
        TestCarShape shape;
        shape.pos = {8.f, 1.f, -8.f};
        car = BuildTestCar(shape);
        GameObject* driver = GameObject::Create("Driver");
        driver->transform()->SetParent(car.root->transform(), false);
        driver->SetActive(false);
        bridge = car.root->AddComponent<MobileInputGet>([&](MobileInputGet& m) {
            m.useAccelerometer = false;
            m.man = driver;
        });
        bridge->SetEnabled(false);
        StepFixed();
    }
    TestCar car;
    MobileInputGet* bridge = nullptr;
};

TEST_P(DriveButton, entersTheKindOfTheDoor) {
    const DriveCase& c = GetParam();
    // Both doors in reach, and a plane's door with no plane behind it.
    gm->carToDrive = bridge;
    gm->heliToDrive = heli;
    gm->planeToDrive = GameObject::Create("Hangar Door")->transform();
    ui->vType = c.type;
    ui->EnterExitCar();
    EXPECT_EQ(gm->InTheCar, c.car || c.heli);
    EXPECT_EQ(bridge->isActiveAndEnabled(), c.car);
    EXPECT_EQ(heli->EnableControls, c.heli);
}

INSTANTIATE_TEST_SUITE_P(Table, DriveButton, testing::ValuesIn(kDrives),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
