/*
 * Checks which collider a solid face ends up in for each kind of surface. Each table row builds
 * one slab through a GeometryBatch, emits it, steps the engine once and casts a ray down onto it.
 * The object that is hit must carry the row's name, its "Ground" tag or lack of one, and its
 * surface marker.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/vehicles/SurfaceTable.h"
#include "content/world/GeometryBatch.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "support/EngineFixture.h"
#include "vehicles/GroundSurfaceInstance.h"

namespace {

struct GroundCase {
    const char* name;
    Surface surface;
    const char* collider;
    int surfaceType;  // -1: no surface marker
    bool landable;    // tagged "Ground": an aeroplane's wheels set down on it
    // Defaults to false, so rows that leave it out are built as ordinary surfaces.
    bool plainGround = false;  // built under SetPlainGround
};

const GroundCase kGrounds[] = {
    {"roadIsAsphalt", Surface::Road, "Solid Road", SurfaceTable::kAsphalt, true},
    {"plainAsphaltIsAsphalt", Surface::Asphalt, "Solid Road", SurfaceTable::kAsphalt, true},
    {"sidewalkIsPavement", Surface::Sidewalk, "Solid Pavement", SurfaceTable::kPavement, true},
    {"lawnIsGrass", Surface::Grass, "Solid Grass", SurfaceTable::kGrass, true},
    {"steelScrapes", Surface::Metal, "Solid Metal", SurfaceTable::kMetal, false},
    {"roofsAreNothingInParticular", Surface::Plain, "Solid", -1, false},
    {"openPlainGroundIsLandable", Surface::Plain, "Solid Ground", -1, true, true},
    {"grassStaysGrassAsOpenGround", Surface::Grass, "Solid Grass", SurfaceTable::kGrass, true, true},
};

// The parameter comes through WithParamInterface because EngineFixture already brings in
// testing::Test, and TestWithParam would add a second copy of that base.
class WorldGroundTest : public EngineFixture, public testing::WithParamInterface<GroundCase> {};

TEST_P(WorldGroundTest, aSolidFaceLandsInTheColliderOfItsGroundKind) {
    GeometryBatch g;
    g.SetPlainGround(GetParam().plainGround);
    // The slab's top is at y = 0, so the ray from y = 5 meets it after 5 of its 10 metres.
    g.Box(GetParam().surface, {0, -0.5f, 0}, {10, 1, 10}, Color::white);
    g.Emit("Patch");
    Step();
    const auto hit = Physics::Raycast({0, 5, 0}, Vector3::down, 10.f);
    ASSERT_TRUE(hit);
    GameObject* go = hit->collider->gameObject();
    EXPECT_EQ(go->name(), GetParam().collider);
    EXPECT_EQ(go->CompareTag("Ground"), GetParam().landable);
    const GroundSurfaceInstance* gs = go->GetComponent<GroundSurfaceInstance>();
    // A negative type asks for no marker component at all, not for a marker holding -1.
    if (GetParam().surfaceType < 0) {
        EXPECT_EQ(gs, nullptr);
    } else {
        ASSERT_NE(gs, nullptr);
        EXPECT_EQ(gs->surfaceType, GetParam().surfaceType);
    }
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, WorldGroundTest, testing::ValuesIn(kGrounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
