#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

namespace {

// Two overlay canvases. The fixture's canvas holds a 400 x 300 panel whose vertical group
// stacks a label, a sized element, a hidden element and a last one; the second canvas holds
// a group of its own. A frame lays out only the trees whose layout inputs changed.
class CanvasLayouts : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        panel = MakeRect("panel", {.5f, .5f}, {.5f, .5f}, {}, {400, 300});
        group = panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
            g.childForceExpandHeight = false;
        });
        label = MakeRect("label", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel)->AddComponent<Text>(
            [](Text& t) { t.text = "one line"; });
        sized = Element("sized", 40);
        hidden = Element("hidden", 40)->gameObject();
        hidden->SetActive(false);
        last = Element("last", 40)->gameObject();

        GameObject* otherObject = GameObject::Create("Other canvas");
        other = otherObject->AddComponent<Canvas>();
        GameObject* otherPanel = GameObject::Create("other panel");
        otherPanel->transform()->SetParent(otherObject->transform(), false);
        otherPanel->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
        otherPanel->AddComponent<VerticalLayoutGroup>();
        GameObject* item = GameObject::Create("other item");
        item->transform()->SetParent(otherPanel->transform(), false);
        item->AddComponent<RectTransform>();
        item->AddComponent<LayoutElement>()->preferredHeightValue = 20;
        Step(3);
    }
    LayoutElement* Element(const std::string& name, float height) {
        GameObject* go = MakeRect(name, {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel);
        return go->AddComponent<LayoutElement>([&](LayoutElement& e) { e.preferredHeightValue = height; });
    }
    float LastTop() const { return last->GetComponent<RectTransform>()->GetWorldCorners()[1].y; }

    GameObject* panel = nullptr;
    VerticalLayoutGroup* group = nullptr;
    Text* label = nullptr;
    LayoutElement* sized = nullptr;
    GameObject* hidden = nullptr;
    GameObject* last = nullptr;
    Canvas* other = nullptr;
};

TEST_F(CanvasLayouts, steadyFramesLayOutNothing) {
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    Step(10);
    EXPECT_EQ(canvas->layoutPasses(), mine);
    EXPECT_EQ(other->layoutPasses(), theirs);
}

struct InputCase {
    const char* name;
    std::function<void(CanvasLayouts&)> change;
};

const InputCase kInputs[] = {
    {"labelTextWritten", [](CanvasLayouts& f) { f.label->text = "one line\nand a second\nand a third"; }},
    {"labelFontSizeWritten", [](CanvasLayouts& f) { f.label->fontSize = 40; }},
    {"elementSizeWritten", [](CanvasLayouts& f) { f.sized->preferredHeightValue = 90; }},
    {"elementSwitchedOff", [](CanvasLayouts& f) { f.sized->SetEnabled(false); }},
    {"groupSpacingWritten", [](CanvasLayouts& f) { f.group->spacing = 25; }},
    {"groupPaddingWritten", [](CanvasLayouts& f) { f.group->padding.top = 30; }},
    {"childSwitchedOn", [](CanvasLayouts& f) { f.hidden->SetActive(true); }},
    {"childSwitchedOff", [](CanvasLayouts& f) { f.sized->gameObject()->SetActive(false); }},
    {"childAdded", [](CanvasLayouts& f) { f.Element("new", 50)->transform()->SetAsFirstSibling(); }},
    {"childMovedFirst", [](CanvasLayouts& f) { f.last->transform()->SetAsFirstSibling(); }},
    {"rectangleSetter", [](CanvasLayouts& f) {
         f.sized->GetComponent<RectTransform>()->SetSizeDelta({10, 70});
         f.group->childControlHeight = false;
     }},
};

class CanvasLayoutInputs : public CanvasLayouts, public testing::WithParamInterface<InputCase> {};

TEST_P(CanvasLayoutInputs, aChangedInputLaysOutItsOwnCanvasOnceAndNoOther) {
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    const float top = LastTop();
    GetParam().change(*this);
    Step();
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
    EXPECT_EQ(other->layoutPasses(), theirs);
    EXPECT_GT(std::fabs(LastTop() - top), 1.f) << "the last element did not move";
    Step(3);
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasLayoutInputs, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasLayouts, aScreenResizeLaysOutEveryOverlay) {
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    const float top = LastTop();
    Screen::ReportSize(1000, 600);
    Step();
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
    EXPECT_EQ(other->layoutPasses(), theirs + 1);
    EXPECT_NE(LastTop(), top);
}

TEST_F(CanvasLayouts, aRectangleSetterInATreeWithoutGroupsLaysOutThatTreeOnly) {
    GameObject* plainObject = GameObject::Create("Plain canvas");
    Canvas* plain = plainObject->AddComponent<Canvas>();
    GameObject* marker = MakeRect("marker", {0, 0}, {0, 0}, {10, 10}, {20, 20}, plainObject);
    Step(2);
    const int mine = canvas->layoutPasses(), theirs = plain->layoutPasses();
    marker->GetComponent<RectTransform>()->SetAnchoredPosition({300, 200});
    Step();
    EXPECT_EQ(plain->layoutPasses(), theirs + 1);
    EXPECT_EQ(canvas->layoutPasses(), mine);
    EXPECT_NEAR(marker->GetComponent<RectTransform>()->GetWorldCorners()[0].x, 300.f, 1e-3f);
}

}  // namespace
