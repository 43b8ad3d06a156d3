// Lettering painted into the game's drawn pictures (billboards, the island base's sign).

#include <gtest/gtest.h>

#include "content/art/Painter.h"
#include "support/EngineFixture.h"

namespace {

class PainterLettering : public EngineFixture {};

// Columns holding any ink, and the rows (top down) holding any ink.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
};

Ink InkOf(const Painter& p) {
    Ink ink;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            if (p.Get(x, y).a <= 0.f) continue;
            const int fromTop = p.height() - 1 - y;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0 || fromTop < ink.top) ink.top = fromTop;
            if (fromTop > ink.bottom) ink.bottom = fromTop;
        }
    }
    return ink;
}

TEST_F(PainterLettering, aLineIsCentredAcrossThePictureAndSitsOnItsBaseline) {
    Painter p(256, 64);
    p.CentredLine("HIT", 32.f, 44.f, Color::white);
    const Ink ink = InkOf(p);
    ASSERT_GE(ink.left, 0) << "the line is painted";
    // Centred: the margins either side differ by no more than the font's side bearings.
    EXPECT_NEAR(ink.left, p.width() - 1 - ink.right, 6);
    // Capitals stand on the baseline, counted from the top, and reach up from it.
    EXPECT_LE(ink.bottom, 45);
    EXPECT_GE(ink.bottom, 40);
    EXPECT_LT(ink.top, 30);
}

TEST_F(PainterLettering, aLineWiderThanThePictureIsClippedNotWrittenOutside) {
    Painter p(40, 20);
    p.CentredLine("A LINE FAR TOO LONG FOR THIS", 18.f, 16.f, Color(1.f, 0.f, 0.f));
    const Ink ink = InkOf(p);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, p.width() - 1);
}

}  // namespace
