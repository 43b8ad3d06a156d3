/*
 * Draws sprites cut from a small colour sheet and checks the rendered pixels, mostly the one at
 * the centre of the screen. Tests build a sprite with Cut and Make, change the renderer's fields,
 * call Step, then read colours back. A change is checked only after a further Step, and settings
 * carry over from one Step to the next within a test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestScene.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

// A camera at (0, 0, -5) looking at the origin over black; a sheet of four one-pixel
// pictures, red, green, blue and white, each one metre across.
class SpriteRendererTest : public GlTestScene {
protected:
    std::shared_ptr<Texture2D> sheet;
    void SetUp() override {
        GlTestScene::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself.
        if (IsSkipped()) return;
        RenderSettings::current().ambientLight = Color::black;
        GameObject* c = GameObject::Create("cam");
        c->transform()->SetPosition({0, 0, -5});
        c->AddComponent<Camera>([](Camera& k) {
            k.clearFlags = CameraClearFlags::SolidColor;
            k.backgroundColor = Color::black;
        });
        sheet = std::make_shared<Texture2D>(4, 1);
        // Point sampling keeps neighbouring cells from blending, which the exact colour checks
        // depend on.
        sheet->filterMode = FilterMode::Point;
        const Color cells[4] = {Color::red, Color::green, Color::blue, Color::white};
        for (int x = 0; x < 4; ++x) sheet->SetPixel(x, 0, cells[x]);
        sheet->Apply();
    }
    // x and width are in sheet pixels, so Cut(1, 1) is the green cell. The middle pivot centres
    // the picture on its object.
    std::shared_ptr<Sprite> Cut(float x, float width) {
        return Sprite::Create(sheet, Rect(x, 0, width, 1), {0.5f, 0.5f}, 1.f);
    }
    SpriteRenderer* Make(std::shared_ptr<Sprite> s, Vector3 pos = Vector3::zero) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition(pos);
        // The lambda holds s by reference, so it must run before Make returns.
        return go->AddComponent<SpriteRenderer>([&](SpriteRenderer& r) { r.sprite = std::move(s); });
    }
    Color32 Centre() { return Pixel(kWidth / 2, kHeight / 2); }
};

TEST_F(SpriteRendererTest, showsItsRectangleOfTheSheetAndChangesPicture) {
    SpriteRenderer* r = Make(Cut(1, 1));
    Step();
    EXPECT_EQ(Centre(), Color32(0, 255, 0, 255));
    r->sprite = Cut(2, 1);  // a mouth changing shape
    Step();
    EXPECT_EQ(Centre(), Color32(0, 0, 255, 255));
    r->sprite = nullptr;
    Step();
    EXPECT_EQ(Brightness(Centre()), 0);
}

TEST_F(SpriteRendererTest, flipsMirrorThePictureAndTheColourTintsItWithTheSharedMaterial) {
    SpriteRenderer* r = Make(Cut(0, 2));  // red on the left, green on the right, 2 m wide
    Step();
    // Ten pixels to either side keeps clear of the seam between the two cells at the centre.
    EXPECT_EQ(Pixel(kWidth / 2 - 10, kHeight / 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(kWidth / 2 + 10, kHeight / 2), Color32(0, 255, 0, 255));
    r->flipX = true;
    Step();
    EXPECT_EQ(Pixel(kWidth / 2 - 10, kHeight / 2), Color32(0, 255, 0, 255));
    // A white cell shows the tint itself; flipX is still on but cannot alter a uniform picture.
    r->sprite = Cut(3, 1);
    r->color = Color(1, 0.5f, 0);
    Step();
    EXPECT_NEAR(Centre().r, 255, 1);
    EXPECT_NEAR(Centre().g, 128, 2);
    EXPECT_EQ(Centre().b, 0);
    // A tint on the shared material (the eyes' night tint) reaches it too.
    auto shared = Material::Create("Sprites/Default");
    shared->SetColor(Color(0.5f, 0.5f, 0.5f));
    r->SetSharedMaterial(shared);
    // White leaves only the material's tint: 0.5 x 255 is about 128.
    r->color = Color::white;
    Step();
    EXPECT_NEAR(Centre().r, 128, 2);
}

TEST_F(SpriteRendererTest, aSpriteTurnedEdgeOnShowsOnlyWhenItFacesTheCamera) {
    SpriteRenderer* r = Make(Cut(3, 1));
    r->transform()->SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_EQ(Brightness(Centre()), 0) << "fixed and edge-on";
    r->facing = SpriteFacing::Camera;
    Step();
    // Full white is 3 x 255 = 765.
    EXPECT_EQ(Brightness(Centre()), 765);
    r->facing = SpriteFacing::CameraUpright;
    Step();
    EXPECT_EQ(Brightness(Centre()), 765);
    EXPECT_TRUE(r->isVisible());
}

TEST_F(SpriteRendererTest, theHigherSortingOrderDrawsOnTopAtTheSameDistance) {
    SpriteRenderer* a = Make(Cut(0, 1));
    SpriteRenderer* b = Make(Cut(2, 1));
    // Each sprite wins once, so creation order alone cannot satisfy both checks.
    a->sortingOrder = 1;
    Step();
    EXPECT_EQ(Centre(), Color32(255, 0, 0, 255));
    b->sortingOrder = 2;
    Step();
    EXPECT_EQ(Centre(), Color32(0, 0, 255, 255));
}

TEST_F(SpriteRendererTest, aLitSpriteTakesTheLightAndAnUnlitOneIgnoresIt) {
    SpriteRenderer* r = Make(Cut(3, 1));
    r->lit = true;
    Step();
    EXPECT_EQ(Brightness(Centre()), 0) << "no light at all";
    RenderSettings::current().ambientLight = Color(0.5f, 0.5f, 0.5f);
    Step();
    EXPECT_NEAR(Centre().g, 128, 2);
    // Ambient light stays at half, so full white shows it is ignored.
    r->lit = false;
    Step();
    EXPECT_EQ(Brightness(Centre()), 765);
}

}  // namespace
