/*
 * Scripts key presses and checks that BasicInput carries them to the input fields of the car's
 * root. Hold turns a comma-separated key list into script text for the coming frame, Keyboard adds
 * the component with its axis names, and the test steps physics before reading the root.
 */
#include <gtest/gtest.h>

#include <string>

#include "VehicleFixture.h"
#include "engine/input/ScriptedInput.h"
#include "vehicles/BasicInput.h"

namespace {

class BasicInputTest : public VehicleFixture {
protected:
    // Keys held from the next frame on.
    void Hold(const std::string& keys) {
        std::string text;
        const int frame = Time::frameCount() + 1;
        // At the last key find gives npos: substr cuts the over-long length to what is left and
        // start jumps to the size, ending the loop. An empty list loads an empty script.
        for (size_t start = 0; start < keys.size();) {
            const size_t end = keys.find(',', start);
            text += std::to_string(frame) + " key " + keys.substr(start, end - start) + " down\n";
            start = end == std::string::npos ? keys.size() : end + 1;
        }
        ScriptedInput::LoadText(text);
    }

    BasicInput* Keyboard(VehicleParent* vp) {
        return vp->gameObject()->AddComponent<BasicInput>([](BasicInput& b) {
            b.accelAxis = "Accel";
            b.brakeAxis = "Brake";
            b.steerAxis = "Steer";
            b.ebrakeAxis = "Ebrake";
            b.boostButton = "Boost";
            b.yawAxis = "Yaw";
        });
    }
};

TEST_F(BasicInputTest, theKeyboardDrivesTheRootThroughItsSetters) {
    TestCar car = Car({.pos = {0, 30, 0}});
    Keyboard(car.vp);
    StepFixed();
    Hold("w,d,space,\"left shift\",e");
    StepFixed(30);
    EXPECT_GT(car.vp->accelInput, 0.5f);
    EXPECT_GT(car.vp->steerInput, 0.5f);
    EXPECT_GT(car.vp->ebrakeInput, 0.5f);
    EXPECT_GT(car.vp->yawInput, 0.5f);
    EXPECT_TRUE(car.vp->boostButton);
    EXPECT_EQ(car.vp->brakeInput, 0.f);
    EXPECT_EQ(car.vp->pitchInput, 0.f);  // no pitch axis named: never read
}

}  // namespace
