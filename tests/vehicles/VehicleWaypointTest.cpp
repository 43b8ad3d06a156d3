/*
 * Checks the lifetime of waypoints joined in a closed loop through nextPoint. Ring builds the
 * route, a step lets it run, and Destroy followed by another step must free what was destroyed and
 * leave links to it null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

class Waypoints : public EngineFixture {
protected:
    // A closed route of `n` points under one parent, each pointing at the next.
    GameObject* Ring(int n, std::vector<Ref<VehicleWaypoint>>& points) {
        GameObject* route = GameObject::Create("Route");
        for (int i = 0; i < n; ++i) {
            GameObject* p = GameObject::Create("Point");
            p->transform()->SetParent(route->transform());
            p->transform()->SetPosition({static_cast<float>(i) * 20.f, 0, 0});
            points.emplace_back(p->AddComponent<VehicleWaypoint>());
        }
        // Linked in a second pass because each point needs its successor to exist; the modulo
        // joins the last to the first.
        for (int i = 0; i < n; ++i) points[i]->nextPoint = points[(i + 1) % n];
        return route;
    }
};

TEST_F(Waypoints, aClosedRouteIsFreedByTheEndOfTheFrameItIsDestroyedIn) {
    const auto before = engine().liveObjectCount();
    std::vector<Ref<VehicleWaypoint>> points;
    GameObject* route = Ring(12, points);
    Step();
    EXPECT_EQ(engine().liveObjectCount(), before + 2 + 12 * 3);  // route and points, transforms, waypoints
    EXPECT_EQ(points.back()->nextPoint.get(), points.front().get());
    Object::Destroy(route);
    Step();
    // Back to the starting count while the vector still holds its Refs, so neither they nor the
    // loop keep a point alive.
    EXPECT_EQ(engine().liveObjectCount(), before);
    for (const auto& p : points) EXPECT_EQ(p.Raw(), nullptr);
}

TEST_F(Waypoints, aPointLeftByItsRouteEndsTheChainThereForTheOthers) {
    std::vector<Ref<VehicleWaypoint>> points;
    Ring(5, points);
    Step();
    Object::Destroy(points[2]->gameObject());
    Step();
    EXPECT_EQ(points[1]->nextPoint.get(), nullptr);  // reads null, never the freed point
    EXPECT_EQ(points[1]->nextPoint.Raw(), nullptr);
    // The link from the last point to the first does not involve the destroyed one and must
    // survive.
    EXPECT_EQ(points[4]->nextPoint.get(), points[0].get());
}

}  // namespace
