/*
 * Checks that InterfaceOf gives the same interface pointer as dynamic_cast for a range of
 * component types. A table supplies one way of attaching a component per row, and the
 * parameterised test runs once per row, comparing the two casts for five interfaces. A component
 * that lacks an interface is a case too: both casts must then give null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"

namespace {

// Each kind of component seen through each interface layout and touches ask for: the
// remembered offset must give the pointer a cross cast gives, on the first ask (which
// fills the table), on later asks, on a second component of the same type, and const.
struct CastCase {
    const char* name;
    // The object already holds a RectTransform when this is called. The rectangle row relies on
    // that: it fetches the existing one where the other rows add a component.
    std::function<Component*(GameObject*)> add;
};

const CastCase kCasts[] = {
    {"text", [](GameObject* go) { return go->AddComponent<Text>(); }},
    {"image", [](GameObject* go) { return go->AddComponent<Image>(); }},
    {"layoutElement", [](GameObject* go) { return go->AddComponent<LayoutElement>(); }},
    {"layoutGroup", [](GameObject* go) { return go->AddComponent<VerticalLayoutGroup>(); }},
    {"sizeFitter", [](GameObject* go) { return go->AddComponent<ContentSizeFitter>(); }},
    {"mask", [](GameObject* go) { return go->AddComponent<RectMask2D>(); }},
    {"button", [](GameObject* go) { return go->AddComponent<Button>(); }},
    {"scrollView", [](GameObject* go) { return go->AddComponent<ScrollRect>(); }},
    {"rectangle", [](GameObject* go) { return go->GetComponent<RectTransform>(); }},
};

class InterfaceCast : public EngineFixture, public testing::WithParamInterface<CastCase> {};

template <class I>
void ExpectSameAsCast(Component& c, const std::string& what) {
    for (int ask = 0; ask < 2; ++ask) {
        // Addresses are compared, so a wrong offset fails, and so does a non-null answer where the
        // cast gives null.
        EXPECT_EQ(InterfaceOf<I>(c), dynamic_cast<I*>(&c)) << what << " ask " << ask;
        const Component& k = c;
        EXPECT_EQ(InterfaceOf<I>(k), dynamic_cast<const I*>(&k)) << what << " const, ask " << ask;
    }
}

TEST_P(InterfaceCast, givesWhatACrossCastGives) {
    for (int copy = 0; copy < 2; ++copy) {
        // A second object puts a component of the same type at another address, so a table that
        // remembered a pointer in place of an offset would be caught.
        GameObject* go = GameObject::Create("node " + std::to_string(copy));
        go->AddComponent<RectTransform>();
        Component* c = GetParam().add(go);
        ASSERT_NE(c, nullptr);
        const std::string what = std::string(GetParam().name) + " #" + std::to_string(copy);
        ExpectSameAsCast<ILayoutElement>(*c, what + " element");
        ExpectSameAsCast<ILayoutController>(*c, what + " controller");
        ExpectSameAsCast<ICanvasRaycastFilter>(*c, what + " filter");
        ExpectSameAsCast<IPointerClickHandler>(*c, what + " click");
        ExpectSameAsCast<IEventSystemHandler>(*c, what + " any handler");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InterfaceCast, testing::ValuesIn(kCasts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
