/*
 * Checks that a mesh split into sub-meshes keeps a triangle list per part, and that each part is
 * drawn with the material at its own index. The first test needs only mesh data; the others use a
 * fixture that puts a camera 4 m in front of the square, runs a frame with Step and reads pixels
 * back. Flat colours tell the quarters apart, and black means nothing was drawn there. The last
 * test hangs the same square on two bones and moves one of them between frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/GlTestScene.h"

namespace {

// A 2 m square facing the camera, cut into four quarters, each its own sub-mesh:
// 0 lower left, 1 lower right, 2 upper left, 3 upper right.
std::shared_ptr<Mesh> Quarters() {
    auto m = std::make_shared<Mesh>("quarters");
    std::vector<Vector3> v;
    std::vector<int> t[4];
    // Each quarter gets four vertices of its own, 16 in all, so corners along the seams are
    // doubled. Quarter 3, for instance, has x0 = 0, y0 = 0 and base 12.
    for (int q = 0; q < 4; ++q) {
        const float x0 = (q % 2) - 1.f, y0 = (q / 2) - 1.f;
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), {{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}});
        // Both triangles run clockwise as seen from the camera at negative z: lower left, upper
        // left, upper right, then lower left, upper right, lower right.
        t[q] = {base, base + 3, base + 2, base, base + 2, base + 1};
    }
    // Vertices and sub-mesh count go in first, because SetTriangles refuses an index or a sub-mesh
    // outside them.
    m->SetVertices(v);
    m->SetSubMeshCount(4);
    for (int q = 0; q < 4; ++q) m->SetTriangles(t[q], q);
    return m;
}

std::shared_ptr<Material> Flat(Color c) {
    auto m = Material::Create("Unlit/Color");
    m->SetColor(c);
    return m;
}

TEST(SubMeshes, eachKeepsItsOwnTrianglesAndTheWholeListJoinsThemInOrder) {
    auto m = Quarters();
    ASSERT_EQ(m->subMeshCount(), 4);
    EXPECT_EQ(m->triangles().size(), 24u);
    EXPECT_EQ(m->GetSubMesh(2).indexStart, 12);
    EXPECT_EQ(m->GetSubMesh(2).indexCount, 6);
    // Indices count from the first vertex of the whole mesh, not of the sub-mesh, so quarter 3
    // starts at 12.
    EXPECT_EQ(m->GetTriangles(3)[0], 12);
    // Three indices take the place of six, so sub-mesh 2 slides from 12 to 9 and the total drops
    // from 24 to 21.
    m->SetTriangles({0, 3, 2}, 1);
    EXPECT_EQ(m->GetSubMesh(2).indexStart, 9);
    EXPECT_EQ(m->triangles().size(), 21u);
    // A bad sub-mesh or index changes nothing.
    m->SetTriangles({0, 1, 2}, 7);
    m->SetTriangles({0, 1, 99}, 0);
    EXPECT_EQ(m->triangles().size(), 21u);
}

class SubMeshDraw : public GlTestScene {
protected:
    void SetUp() override {
        GlTestScene::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // scene would still be built.
        if (IsSkipped()) return;
        GameObject* c = GameObject::Create("cam");
        c->transform()->SetPosition({0, 0, -4});
        c->AddComponent<Camera>([](Camera& k) {
            k.clearFlags = CameraClearFlags::SolidColor;
            k.backgroundColor = Color::black;
        });
    }
    MeshRenderer* Square(Vector3 at, std::vector<std::shared_ptr<Material>> mats) {
        GameObject* go = GameObject::Create("square");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Quarters());
        return go->AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.SetSharedMaterials(mats); });
    }
    // The middle of a quarter of a square at x offset `dx` metres (camera 4 m away, 60 degrees).
    Color32 QuarterPixel(int q, float dxPixels = 0) {
        // The offset is in pixels and loses its fraction. Rows count upward: quarter 2 is read 20
        // left of and 20 above the middle.
        const int x = kWidth / 2 + static_cast<int>(dxPixels) + (q % 2 ? 20 : -20);
        const int y = kHeight / 2 + (q / 2 ? 20 : -20);
        return Pixel(x, y);
    }
};

TEST_F(SubMeshDraw, fourSubMeshesDrawInTheirFourMaterials) {
    const Color colours[4] = {Color::red, Color::green, Color::blue, Color(1, 1, 0)};
    Square({0, 0, 0}, {Flat(colours[0]), Flat(colours[1]), Flat(colours[2]), Flat(colours[3])});
    Step();
    for (int q = 0; q < 4; ++q) {
        const Color32 p = QuarterPixel(q);
        EXPECT_NEAR(p.r, colours[q].r * 255, 2) << "quarter " << q;
        EXPECT_NEAR(p.g, colours[q].g * 255, 2) << "quarter " << q;
        EXPECT_NEAR(p.b, colours[q].b * 255, 2) << "quarter " << q;
    }
}

TEST_F(SubMeshDraw, aSubMeshPastTheLastMaterialIsNotDrawn) {
    Square({0, 0, 0}, {Flat(Color::red), Flat(Color::green)});
    Step();
    EXPECT_EQ(QuarterPixel(1).g, 255);
    // Sub-mesh 3 has no entry in a list of two materials, so the black background shows through.
    EXPECT_EQ(Brightness(QuarterPixel(3)), 0);
}

TEST_F(SubMeshDraw, perRendererMaterialCopiesLeaveTheSharedOnesAndOtherRenderersAlone) {
    std::vector<std::shared_ptr<Material>> shared = {Flat(Color::red), Flat(Color::green), Flat(Color::blue),
                                                     Flat(Color::white)};
    MeshRenderer* a = Square({-1.2f, 0, 0}, shared);
    MeshRenderer* b = Square({1.2f, 0, 0}, shared);
    // Asking for materials() gives this renderer its own copies, which is why the recolouring
    // below must not reach the shared list.
    std::vector<Material*> own = a->materials();
    ASSERT_EQ(own.size(), 4u);
    own[1]->SetColor(Color(1, 0, 1));
    EXPECT_EQ(a->materials()[1], own[1]);  // made once, then kept
    EXPECT_NE(own[1], shared[1].get());
    EXPECT_EQ(shared[1]->color(), Color::green);
    EXPECT_EQ(b->sharedMaterials()[1], shared[1]);
    Step();
    // At 4 m half the view height is 4 * tan(30) = 2.31 m, so 1.2 m comes to 0.52 of half the
    // image height.
    const float px = 1.2f / (4.f * std::tan(30.f * 3.14159265f / 180.f)) * (kHeight / 2.f);
    EXPECT_EQ(QuarterPixel(1, -px).b, 255);  // a's magenta
    EXPECT_EQ(QuarterPixel(1, -px).r, 255);
    EXPECT_EQ(QuarterPixel(1, px).r, 0);     // b's green
    EXPECT_EQ(QuarterPixel(1, px).g, 255);
}

// The GPU skins as the CPU bake says: the quarters' top half on a second bone that is
// lifted by half a metre shows the top colours half a metre higher.
TEST_F(SubMeshDraw, theVertexShaderMovesSkinnedVerticesByTheirBones) {
    auto mesh = std::make_shared<Mesh>(*Quarters());
    std::vector<BoneWeight> w(mesh->vertices().size());
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i].weight0 = 1.f;
        // Seam vertices at y = 0 exist in both halves, so height alone can't separate them; the
        // index test leaves 0 to 7 on the first bone. The small negative limit lets y = 0 pass for
        // 8 to 15.
        w[i].boneIndex0 = mesh->vertices()[i].y > -0.01f && i >= 8 ? 1 : 0;
    }
    mesh->SetBoneWeights(w);
    // Both bones start at the mesh's origin, so identity bind poses leave the square in its rest
    // shape for the first frame.
    mesh->SetBindposes({Matrix4x4::identity, Matrix4x4::identity});
    GameObject* go = GameObject::Create("skinned");
    GameObject* top = GameObject::Create("top");
    top->transform()->SetParent(go->transform(), false);
    go->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
        r.SetSharedMesh(mesh);
        r.bones = {go->transform(), top->transform()};
        r.SetSharedMaterials({Flat(Color::red), Flat(Color::green), Flat(Color::blue), Flat(Color::white)});
    });
    const int liftPixels = static_cast<int>(0.5f / (4.f * std::tan(30.f * 3.14159265f / 180.f)) * (kHeight / 2.f));
    const int upperRow = kHeight / 2 + 20;
    Step();
    EXPECT_EQ(Pixel(kWidth / 2 - 20, upperRow).b, 255);
    // Taken before the lift, this shows that the space above the square starts out empty.
    EXPECT_EQ(Brightness(Pixel(kWidth / 2 - 20, upperRow + liftPixels + 40)), 0);
    top->transform()->SetLocalPosition({0, 0.5f, 0});
    Step();
    EXPECT_EQ(Pixel(kWidth / 2 - 20, upperRow + liftPixels).b, 255);
    // The lifted half left a gap above the lower half.
    EXPECT_EQ(Brightness(Pixel(kWidth / 2 - 20, kHeight / 2 + 5)), 0);
}

}  // namespace
