// A raycast filter on a graphic or one of its parents decides whether a touch reaches it;
// a disabled filter is not asked.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/render/Screen.h"
#include "UiFixture.h"

namespace {

class Gate final : public Behaviour, public ICanvasRaycastFilter {
public:
    bool open = true;
    bool IsRaycastLocationValid(Vector2, const Camera*) const override { return open; }
};

class RaycastFilter : public UiFixture {};

TEST_F(RaycastFilter, aClosedGateOnTheGraphicOrAParentHidesItFromTouches) {
    GameObject* panel = MakeRect("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400.f, 400.f});
    MakeImage("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.f, 100.f}, panel);
    Step();
    const Vector2 centre{Screen::width() / 2.f, Screen::height() / 2.f};
    ASSERT_EQ(events().RaycastAll(centre).size(), 1u);
    Gate* gate = panel->AddComponent<Gate>();
    gate->open = false;
    EXPECT_TRUE(events().RaycastAll(centre).empty());
    gate->SetEnabled(false);
    EXPECT_EQ(events().RaycastAll(centre).size(), 1u);
    gate->SetEnabled(true);
    gate->open = true;
    EXPECT_EQ(events().RaycastAll(centre).size(), 1u);
}

}  // namespace
