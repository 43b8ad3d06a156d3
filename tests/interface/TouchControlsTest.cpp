/*
 * Checks a fire button through simulated fingers: it holds from press to release wherever the
 * finger goes, and lets go when its object is hidden.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"
#include "interface/TouchControls.h"

namespace {

class FireButton : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeImage("Fire", {1, 0}, {1, 0}, {-40, 40}, {120, 120});
        fire = canvasObject->transform()->GetChild(0)->gameObject()->AddComponent<TouchControls>();
    }
    TouchControls* fire = nullptr;
    // On a canvas 1280 wide, a 120 square set 40 in from the bottom-right corner has its centre at
    // 1280 - 40 - 60 = 1180 and 40 + 60 = 100.
    const Vector2 kOnButton{1180, 100};
};

TEST_F(FireButton, isHeldFromPressToReleaseEvenWhenTheFingerSlidesOff) {
    Down(0, kOnButton);
    EXPECT_TRUE(fire->active());
    Move(0, {400, 300});
    EXPECT_TRUE(fire->active());
    Up(0, {400, 300});
    EXPECT_FALSE(fire->active());
}

TEST_F(FireButton, hidingItWhileHeldStopsTheFire) {
    Down(0, kOnButton);
    ASSERT_TRUE(fire->pressed);
    fire->gameObject()->SetActive(false);
    EXPECT_FALSE(fire->pressed);
    fire->gameObject()->SetActive(true);
    Up(0, kOnButton);
    EXPECT_FALSE(fire->pressed);
}

}  // namespace
