/*
 * Checks the timing of a component that recolours the Image beside it, by stepping the engine in
 * 0.05 s frames and reading the colour. The marker starts white, so white means no blink has
 * happened yet. After that the colour changes every ten frames.
 */
#include "interface/Blinker.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.05f;
const Color kRed(1.f, 0.f, 0.f, 1.f), kBlue(0.f, 0.f, 1.f, 1.f), kWhite(1.f, 1.f, 1.f, 1.f);

class BlinkerTest : public EngineFixture {
protected:
    Image* Marker() {
        GameObject* canvas = DefaultControls::CreateCanvas("Canvas", {1280.f, 720.f});
        Image* img = DefaultControls::CreateImage(canvas, "Marker", kWhite);
        img->gameObject()->AddComponent<Blinker>();
        return img;
    }
};

TEST_F(BlinkerTest, redHalfASecondAfterTheStartThenBlueThenRedAgain) {
    Image* img = Marker();
    Step(1, kDt);  // starts
    Step(8, kDt);  // 0.45 s after the start
    EXPECT_EQ(img->color(), kWhite);
    Step(2, kDt);
    EXPECT_EQ(img->color(), kRed);
    Step(10, kDt);
    EXPECT_EQ(img->color(), kBlue);
    Step(10, kDt);
    EXPECT_EQ(img->color(), kRed);
}

TEST_F(BlinkerTest, takenOffItLeavesTheImageInItsLastColour) {
    Image* img = Marker();
    Step(12, kDt);
    ASSERT_EQ(img->color(), kRed);
    Object::Destroy(img->gameObject()->GetComponent<Blinker>());
    // Forty frames are 2 s, time for four more colour changes if the blinking went on.
    Step(40, kDt);
    EXPECT_EQ(img->color(), kRed);
}

}  // namespace
