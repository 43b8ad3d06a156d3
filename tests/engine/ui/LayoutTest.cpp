/*
 * Checks where layout groups put their children, comparing world-space boxes. A test adds a group
 * to the shared panel, hangs children with chosen sizes under it and runs a frame step before it
 * measures. The size fitter test forces the rebuild itself and takes no step. Expected numbers are
 * worked out from the panel's edges with y growing upwards, so a stack starts at 510 and goes
 * down.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

namespace {

// A 400 x 300 panel centred on the screen: x 440..840, y 210..510.
class Layouts : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        panel = MakeRect("panel", {.5f, .5f}, {.5f, .5f}, {}, {400, 300});
    }
    // A child starts as a 10 x 10 square in the middle of the panel, a box no test expects, so one
    // the group never placed shows up as a wrong rectangle.
    GameObject* Child(const std::string& name, float prefW, float prefH, float flexW = -1) {
        GameObject* go = MakeRect(name, {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel);
        go->AddComponent<LayoutElement>([&](LayoutElement& e) {
            e.preferredWidthValue = prefW;
            e.preferredHeightValue = prefH;
            e.flexibleWidthValue = flexW;
        });
        return go;
    }
    static Rect Box(GameObject* go) {
        const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
    GameObject* panel = nullptr;
};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-2f);
    EXPECT_NEAR(got.y, want.y, 1e-2f);
    EXPECT_NEAR(got.width, want.width, 1e-2f);
    EXPECT_NEAR(got.height, want.height, 1e-2f);
}

TEST_F(Layouts, aVerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        // The order is left, right, top, bottom: the expected boxes are 400 - 10 - 10 = 380 wide
        // and start 20 below the top.
        g.padding = {10, 10, 20, 0};
        g.spacing = 5;
        g.childForceExpandHeight = false;
    });
    GameObject* a = Child("a", 100, 40);
    GameObject* b = Child("b", 100, 60);
    Step();
    // Widths fill the padded panel (force expand), heights are the preferred ones.
    ExpectRect(Box(a), Rect(450, 510 - 20 - 40, 380, 40));
    ExpectRect(Box(b), Rect(450, 510 - 20 - 40 - 5 - 60, 380, 60));
}

TEST_F(Layouts, aHorizontalGroupSharesSpareRoomByFlexibleWidth) {
    panel->AddComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
        g.childForceExpandWidth = false;
        g.childForceExpandHeight = false;
        g.childAlignment = TextAnchor::MiddleLeft;
    });
    GameObject* fixed = Child("fixed", 100, 50);
    GameObject* one = Child("one", 0, 50, 1);
    GameObject* three = Child("three", 0, 50, 3);
    Step();
    // The fixed child takes 100 of 400 and the other 300 is split 1 to 3, giving 75 and 225.
    // Middle alignment sets y to 210 + (300 - 50) / 2 = 335.
    ExpectRect(Box(fixed), Rect(440, 335, 100, 50));
    ExpectRect(Box(one), Rect(540, 335, 75, 50));
    ExpectRect(Box(three), Rect(615, 335, 225, 50));
}

TEST_F(Layouts, inactiveAndIgnoredChildrenTakeNoPlace) {
    panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childForceExpandHeight = false;
    });
    Child("hidden", 100, 40)->SetActive(false);
    Child("floating", 100, 40)->GetComponent<LayoutElement>()->ignoreLayout = true;
    GameObject* shown = Child("shown", 100, 40);
    Step();
    // Had either of the other two kept its 40 units, this child's top would be at 470 or lower.
    EXPECT_NEAR(Box(shown).yMax(), 510, 1e-2f);
}

TEST_F(Layouts, aGridFillsRowsWithAFixedColumnCount) {
    panel->AddComponent<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = {80, 60};
        g.spacing = {10, 5};
        g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g.constraintCount = 3;
    });
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child("c" + std::to_string(i), -1, -1));
    Step();
    // Columns are 80 + 10 = 90 apart and rows 60 + 5 = 65, so the third cell starts 180 to the
    // right and the fourth opens the second row.
    ExpectRect(Box(cells[0]), Rect(440, 450, 80, 60));
    ExpectRect(Box(cells[2]), Rect(440 + 180, 450, 80, 60));
    ExpectRect(Box(cells[3]), Rect(440, 450 - 65, 80, 60));
}

TEST_F(Layouts, aSizeFitterGrowsAListWithItsLinesAtOnceWhenAsked) {
    auto* list = panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childForceExpandHeight = false;
        g.spacing = 4;
    });
    panel->AddComponent<ContentSizeFitter>([](ContentSizeFitter& f) {
        f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    });
    for (int i = 0; i < 4; ++i) Child("line", 100, 30);
    // The height must be right as soon as this returns: four lines of 30 and three gaps of 4 make
    // 132, down from 300.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*panel->GetComponent<RectTransform>());
    EXPECT_NEAR(panel->GetComponent<RectTransform>()->rect().height, 4 * 30 + 3 * 4, 1e-3f);
    EXPECT_NEAR(list->preferredHeight(), 132, 1e-3f);
}

TEST_F(Layouts, textAsksForTheHeightOfItsWrappedLines) {
    panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.childForceExpandHeight = false;
    });
    GameObject* label = MakeRect("label", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel);
    auto* text = label->AddComponent<Text>([](Text& t) {
        t.SetFontSize(20);
        t.SetText("one line");
    });
    Step();
    const float oneLine = Box(label).height;
    text->SetText("a much longer line of words that cannot fit in four hundred units at this size");
    Step();
    // Taking the line count from the text itself keeps font measurements out of the test.
    const int lines = text->Generate().lineCount;
    EXPECT_GT(oneLine, 18.f);
    EXPECT_GE(lines, 2);
    EXPECT_NEAR(Box(label).height, lines * oneLine, 1.f) << "as tall as its wrapped lines";
}

}  // namespace
