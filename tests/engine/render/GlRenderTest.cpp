/*
 * Draws small scenes through the GL device and reads back pixels, so shaders, lights, textures and
 * quality settings are judged by what appears on screen. The fixture sets up a black background,
 * no ambient light and one sun; a test adds objects, calls Step to render, then samples the frame.
 * Many tests turn the sun off and use unlit shaders so that the expected colour can be worked out
 * by hand. A change to a scene or setting shows up after the next Step, which is why changes and
 * steps alternate. The parameterised material test and the overlay tests reuse the same fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/GlTestScene.h"

namespace {

// A camera at (0, 0, -5) looking at the origin, no ambient, a sun from the left.
class GlRender : public GlTestScene {
protected:
    // Both stay null when the fixture is skipped, since SetUp then returns before creating them.
    Camera* cam = nullptr;
    Light* sun = nullptr;
    void SetUp() override {
        GlTestScene::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before anything is added to the scene.
        if (IsSkipped()) return;
        RenderSettings::current().ambientLight = Color::black;
        GameObject* c = GameObject::Create("cam");
        c->transform()->SetPosition({0, 0, -5});
        cam = c->AddComponent<Camera>([](Camera& k) {
            k.clearFlags = CameraClearFlags::SolidColor;
            k.backgroundColor = Color::black;
        });
        GameObject* s = GameObject::Create("sun");
        s->transform()->SetRotation(Quaternion::LookRotation(Vector3(1, 0, 0.3f)));  // travels to +x
        sun = s->AddComponent<Light>([](Light& l) { l.type = LightType::Directional; });
    }
    GameObject* Box(Vector3 pos, Color c, const char* shader = "Standard") {
        GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube);
        b->transform()->SetPosition(pos);
        // Each box gets a material of its own, so a colour or render queue set on one does not
        // reach another.
        auto m = Material::Create(shader);
        m->SetColor(c);
        b->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return b;
    }
    Color32 Centre() { return Pixel(kWidth / 2, kHeight / 2); }
};

TEST_F(GlRender, theFaceTowardTheSunIsLitAndTheOtherOnlyByAmbient) {
    GameObject* b = Box({0, 0, 0}, Color::white);
    b->transform()->SetEulerAngles({0, 45, 0});  // the left face (towards the sun) and the right face show
    Step();
    // The cube's vertical edge is at the centre column, so 20 pixels to either side lands on one
    // face each. With the sun's direction (1, 0, 0.3), the left face meets it at a cosine of about
    // 0.88, while the right face is turned away and gets nothing.
    const Color32 left = Pixel(kWidth / 2 - 20, kHeight / 2), right = Pixel(kWidth / 2 + 20, kHeight / 2);

    EXPECT_GT(Brightness(left), 300);
    EXPECT_EQ(Brightness(right), 0);
    RenderSettings::current().ambientLight = Color(0.2f, 0.2f, 0.2f);
    Step();
    // Ambient alone lights this face: 0.2 x 255 = 51.
    EXPECT_NEAR(Pixel(kWidth / 2 + 20, kHeight / 2).r, 51, 2);
}

TEST_F(GlRender, unlitShadersIgnoreLightAndEmissionAddsOnTop) {
    sun->SetEnabled(false);
    Box({0, 0, 0}, Color(0.2f, 0.4f, 0.6f), "Unlit/Color");
    Step();
    EXPECT_NEAR(Centre().r, 51, 2);
    EXPECT_NEAR(Centre().g, 102, 2);
    GameObject* lit = Box({0, 0, 0}, Color::black);
    // Two cubes now share a name and a place. The lookup has to give the first one; if the unlit
    // cube were left showing, green would read 102 and not 128.
    GameObject::Destroy(GameObject::Find("Cube"));
    // The sun is off, ambient is black and so is the base colour, so the 0.5 x 255 = 128 of green
    // comes from emission alone.
    lit->GetComponent<MeshRenderer>()->material()->SetColor("_EmissionColor", Color(0, 0.5f, 0));
    Step();
    EXPECT_NEAR(Centre().g, 128, 2);
}

TEST_F(GlRender, fogPullsFarSurfacesTowardTheFogColour) {
    sun->SetEnabled(false);
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogColor = Color(0, 0, 1);
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = 0;
    rs.fogEndDistance = 20;
    // The centre is at 5.5 and half the cube's depth is 0.5, so the face is at z 5, 10 m from the
    // camera at -5. Linear fog from 0 to 20 leaves (20 - 10) / 20 = half of the red.
    GameObject* b = Box({0, 0, 5.5f}, Color::red, "Unlit/Color");  // its face is 10 m away: half fogged
    Step();
    EXPECT_NEAR(Centre().r, 128, 4);
    EXPECT_NEAR(Centre().b, 128, 4);
    // The face is now at 29.5, which is 34.5 m away and past the end at 20. The box is scaled up
    // so that it still covers the centre at that distance.
    b->transform()->SetPosition({0, 0, 30});
    b->transform()->SetLocalScale({10, 10, 1});
    Step();
    EXPECT_EQ(Centre(), Color32(0, 0, 255, 255)) << "past the fog end only fog is left";
}

TEST_F(GlRender, vertexColoursTintAndBlendedMaterialsMixWithWhatIsBehind) {
    sun->SetEnabled(false);
    GameObject* q = GameObject::Create("quad");
    auto mesh = std::make_shared<Mesh>("tinted");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetColors({Color::green, Color::green, Color::green, Color::green});
    // The same winding as a quad facing the camera at negative z; the reverse order would turn its
    // back to the camera.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    q->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
    q->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.SetSharedMaterial(Material::Create("Unlit/Color")); });
    Step();
    EXPECT_EQ(Centre(), Color32(0, 255, 0, 255));

    GameObject* glass = Box({0, 0, -1}, Color(1, 0, 0, 0.5f), "Unlit/Transparent");
    (void)glass;
    // Half red over full green gives 128 of each. If the box's far side were blended as well, red
    // would come to about 191.
    Step();
    EXPECT_NEAR(Centre().r, 128, 3);
    EXPECT_NEAR(Centre().g, 128, 3);
}

TEST_F(GlRender, theMainTextureAndItsOffsetShowOnTheSurface) {
    sun->SetEnabled(false);
    auto tex = std::make_shared<Texture2D>(2, 1);
    // Point sampling keeps the two texels pure; a blend between red and blue would fail the exact
    // comparisons.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red);
    tex->SetPixel(1, 0, Color::blue);
    tex->Apply();
    GameObject* q = Primitives::CreatePrimitive(PrimitiveType::Quad);
    q->transform()->SetLocalScale({3, 3, 1});
    Material* m = q->GetComponent<MeshRenderer>()->material();
    m->SetShader(Shader::Find("Unlit/Texture"));
    m->SetMainTexture(tex);
    Step();
    EXPECT_EQ(Pixel(kWidth / 2 - 20, kHeight / 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(kWidth / 2 + 20, kHeight / 2), Color32(0, 0, 255, 255));
    // Half a texture's width is one texel here, so the left half of the quad now reads the blue
    // texel.
    m->SetMainTextureOffset({0.5f, 0});
    Step();
    EXPECT_EQ(Pixel(kWidth / 2 - 20, kHeight / 2), Color32(0, 0, 255, 255));
}

TEST_F(GlRender, aMeshDeformedAtRunTimeDrawsItsNewShape) {
    sun->SetEnabled(false);
    GameObject* q = Primitives::CreatePrimitive(PrimitiveType::Quad);
    q->GetComponent<MeshRenderer>()->material()->SetShader(Shader::Find("Unlit/Color"));
    // Asking for mesh() gives this object its own copy to change, which the last check relies on:
    // the shared quad must keep its corner at -0.5.
    Mesh* own = q->GetComponent<MeshFilter>()->mesh();
    Step();
    EXPECT_EQ(Brightness(Pixel(kWidth / 2 + 60, kHeight / 2)), 0);
    auto v = own->vertices();
    // The half width goes from 0.5 to 2, so the pixel 60 to the right of the centre, outside the
    // quad before, is now inside it.
    for (auto& p : v) p.x *= 4;
    own->SetVertices(v);
    Step();
    EXPECT_EQ(Brightness(Pixel(kWidth / 2 + 60, kHeight / 2)), 765);
    EXPECT_EQ(Primitives::GetMesh(PrimitiveType::Quad)->vertices()[0].x, -0.5f) << "the shared quad is untouched";
}

// Two quality levels that differ only in shadows: the same scene draws two different frames.
TEST_F(GlRender, qualityLevelsChangeTheFrame) {
    QualitySettings::SetLevels({{"Plain", 1.f, ShadowQuality::Disable, 0.f, 0, 1.f},
                                {"Shadowed", 1.f, ShadowQuality::HardOnly, 30.f, 4, 1.f}});
    cam->transform()->SetPosition({0, 6, -6});
    cam->transform()->LookAt(Vector3::zero);
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.3f, -1, 0.2f)));
    // The light has to ask for shadows as well as the quality level allowing them; with this left
    // out both levels would draw the same frame.
    sun->shadows = LightShadows::Hard;
    GameObject* floor = Primitives::CreatePrimitive(PrimitiveType::Plane);
    (void)floor;
    GameObject* blocker = Box({0, 1.5f, 0}, Color::white);
    (void)blocker;
    // Going back up the sun's direction (0.3, -1, 0.2) by 1.5 from this point leads to (0, 1.5,
    // 0), the middle of the box, so the point is well inside the shadow. The small height keeps it
    // just above the floor.
    const Vector3 shaded = cam->WorldToScreenPoint(Vector3(0.45f, 0.001f, 0.3f));
    QualitySettings::SetQualityLevel(0);
    Step();
    const auto plain = Frame();
    // Sampled before the level changes, because the next Step replaces the frame.
    const int litFloor = Brightness(Pixel(static_cast<int>(shaded.x), static_cast<int>(shaded.y)));
    QualitySettings::SetQualityLevel(1);
    Step();
    const auto shadowed = Frame();
    const int inShadow = Brightness(Pixel(static_cast<int>(shaded.x), static_cast<int>(shaded.y)));
    EXPECT_NE(plain, shadowed);
    EXPECT_GT(litFloor, 500);
    EXPECT_LT(inShadow, litFloor / 3) << "the box's shadow falls there";
}

TEST_F(GlRender, pointLightsLightWithinTheirRange) {
    sun->SetEnabled(false);
    GameObject* wall = Primitives::CreatePrimitive(PrimitiveType::Quad);
    wall->transform()->SetLocalScale({8, 8, 1});
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform()->SetPosition({0, 0, -1});
    Light* l = lamp->AddComponent<Light>([](Light& x) {
        x.type = LightType::Point;
        x.range = 3;
        x.color = Color::red;
        x.intensity = 2;
    });
    Step();
    EXPECT_GT(Centre().r, 150);
    EXPECT_EQ(Centre().g, 0);
    // The lamp is 1 m in front of the wall, so a range of 3 reaches it and 0.5 does not.
    l->range = 0.5f;
    Step();
    EXPECT_EQ(Centre().r, 0) << "the wall is beyond its range";
}

TEST_F(GlRender, depthOfFieldBlursWhatIsOutOfFocus) {
    sun->SetEnabled(false);
    // A sharp black and white edge on a wall 20 m away.
    GameObject* wall = Box({0, 0, 15.6f}, Color::black, "Unlit/Color");
    wall->transform()->SetLocalScale({40, 40, 1});
    GameObject* q = Primitives::CreatePrimitive(PrimitiveType::Quad);
    // Five wide and centred on 2.5, the white quad starts at x 0, which puts its left edge at the
    // centre of the view. At z 15 it stands just in front of the wall's face at 15.1.
    q->transform()->SetPosition({2.5f, 0, 15});
    q->transform()->SetLocalScale({5, 20, 1});
    q->GetComponent<MeshRenderer>()->material()->SetShader(Shader::Find("Unlit/Color"));
    const int edge = static_cast<int>(cam->WorldToScreenPoint({0, 0, 15}).x);
    Step();
    // Three pixels to the left of the edge is on the black wall. It reads exactly 0 until blur
    // carries white over from the quad.
    EXPECT_EQ(Brightness(Pixel(edge - 3, kHeight / 2)), 0);
    auto* dof = cam->gameObject()->AddComponent<DepthOfField>([](DepthOfField& d) {
        // Focus starts near the camera, far from the edge 20 m away, so both the wall and the quad
        // are out of focus.
        d.focalLength = 2;
        d.maxBlurSize = 6;
    });
    Step();
    EXPECT_GT(Brightness(Pixel(edge - 3, kHeight / 2)), 30) << "white bleeds across the edge";
    GameObject* focus = GameObject::Create("focus");
    // At the same depth as the white quad, so focus now lies on the edge.
    focus->transform()->SetPosition({0, 0, 15});
    dof->focalTransform = focus->transform();
    Step();
    EXPECT_LT(Brightness(Pixel(edge - 3, kHeight / 2)), 10) << "in focus again";
    dof->SetEnabled(false);
    Step();
    EXPECT_EQ(Brightness(Pixel(edge - 3, kHeight / 2)), 0);
}

TEST_F(GlRender, captureScreenshotWritesTheFrameAtTheEndOfRendering) {
    Box({0, 0, 0}, Color::white, "Unlit/Color");
    // The process id in the name keeps test processes running at the same time from writing to one
    // another's file.
    const auto path = std::filesystem::temp_directory_path() / ("korvath-capture-" + std::to_string(::getpid()) + ".png");
    ScreenCapture::CaptureScreenshot(path.string());
    // The request is made before the frame is drawn; the file is there to load once this step has
    // finished.
    Step();
    auto img = Texture2D::Load(path.string());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->GetPixel32(kWidth / 2, kHeight / 2), Color32(255, 255, 255, 255));
    EXPECT_EQ(img->GetPixel32(2, 2), Color32(0, 0, 0, 255));
    // Taken without another step, so it must return the frame just drawn.
    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetPixel32(kWidth / 2, kHeight / 2), Color32(255, 255, 255, 255));
    std::filesystem::remove(path);
}

TEST_F(GlRender, aSkyboxMaterialPaintsAGradientBehindEverything) {
    sun->SetEnabled(false);
    auto sky = Material::Create("Skybox/Gradient");
    sky->SetColor("_Tint", Color(0, 0, 1));
    sky->SetColor("_HorizonColor", Color(1, 1, 1));
    RenderSettings::current().skybox = sky;
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->transform()->SetEulerAngles({-30, 0, 0});  // looking up a little
    Step();
    // Both sky colours have full blue, so red tells them apart: 0 in the tint and 1 at the
    // horizon. The bottom row looks closer to the horizon and must be the redder one.
    const Color32 top = Pixel(kWidth / 2, kHeight - 2), low = Pixel(kWidth / 2, 2);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(top.r, low.r) << "whiter towards the horizon";
}

TEST_F(GlRender, backgroundStaysBehindARoofEvenWhenNearer) {
    sun->SetEnabled(false);
    // A star between the camera and the roof, as when the camera rises to the stars' height.
    GameObject* roof = Box({0, 0, 3}, Color::blue, "Unlit/Color");
    roof->transform()->SetLocalScale({6, 6, 1});
    GameObject* star = Box({0, 0, 0}, Color::white, "Unlit/Color");
    // The low queue number puts the star before the roof in drawing order. Its front face at z
    // -0.5 is nearer than the roof's at 2.5, so the roof can cover it only if the star does not
    // hold it back by depth.
    star->GetComponent<MeshRenderer>()->material()->SetRenderQueue(1000);
    Step();
    EXPECT_GT(Centre().b, 200);
    EXPECT_LT(Centre().r, 20) << "the roof covers the star";
    roof->SetActive(false);
    Step();
    EXPECT_GT(Centre().r, 200) << "with nothing in front the star shows";
}

TEST_F(GlRender, eachSurfaceTakesTheLightsThatReachIt) {
    sun->SetEnabled(false);
    QualitySettings::SetPixelLightCount(1);
    // Two walls side by side, each with a lamp of its own a little in front of it: one light
    // per surface lights both, where one nearest the camera for the whole frame lit only one.
    auto wall = [](float x) {
        GameObject* w = Primitives::CreatePrimitive(PrimitiveType::Quad);
        w->transform()->SetPosition({x, 0, 0});
        w->transform()->SetLocalScale({1.5f, 1.5f, 1});
        return w;
    };
    wall(-1.f);
    wall(1.f);
    for (float x : {-1.f, 1.f}) {
        GameObject* lamp = GameObject::Create("lamp");
        lamp->transform()->SetPosition({x, 0, -0.6f});
        lamp->AddComponent<Light>([](Light& l) {
            l.type = LightType::Point;
            // A lamp is 0.6 from its own wall. The nearest part of the other wall is 1.25 to the
            // side, about 1.39 away in all, so each lamp reaches one wall.
            l.range = 1.2f;
            l.intensity = 2;
        });
    }
    Step();
    const int left = static_cast<int>(cam->WorldToScreenPoint({-1, 0, 0}).x);
    const int right = static_cast<int>(cam->WorldToScreenPoint({1, 0, 0}).x);
    EXPECT_GT(Brightness(Pixel(left, kHeight / 2)), 150);
    EXPECT_GT(Brightness(Pixel(right, kHeight / 2)), 150);
    // Ambient is black and the sun is off, so with no lights allowed the walls go fully dark.
    QualitySettings::SetPixelLightCount(0);
    Step();
    EXPECT_EQ(Brightness(Pixel(left, kHeight / 2)), 0) << "the quality level allows no lights";
}

// Pixels that are neither the background nor the box: the blend along a slanted edge.
int EdgePixels(const std::vector<std::uint8_t>& rgba) {
    int n = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Red stands for the whole pixel, which holds for a white shape on black. The limits leave
        // room for values a little off pure black or white.
        const int v = rgba[i];
        n += v > 20 && v < 235;
    }
    return n;
}

TEST_F(GlRender, multisamplingSmoothsEdgesWhenTheQualityLevelAsks) {
    sun->SetEnabled(false);
    GameObject* b = Box({0, 0, 0}, Color::white, "Unlit/Color");
    // Tilted so that the outline crosses pixels partway; upright edges could line up with the
    // pixel grid and leave nothing to blend.
    b->transform()->SetEulerAngles({0, 0, 30});
    QualitySettings::SetAntiAliasing(0);
    Step();
    const int hard = EdgePixels(Frame());
    QualitySettings::SetAntiAliasing(4);
    Step();
    const int smooth = EdgePixels(Frame());
    EXPECT_LT(hard, 10) << "without multisampling an edge pixel is in or out";
    EXPECT_GT(smooth, 40) << "four samples blend the pixels along the edges";
    EXPECT_GT(Brightness(Centre()), 700) << "the box itself is drawn as before";
    // Quality settings are changed through static calls and not on the scene, so multisampling is
    // turned off again here.
    QualitySettings::SetAntiAliasing(0);
}

}  // namespace

namespace {

// One lit ball of radius 1 at the origin; each row sets a property or keyword on its material
// and looks at one pixel: the centre (x 160, y 90) or low on the ball (y 60), which the
// squashed tyre no longer covers.
struct MaterialPixelCase {
    const char* name;
    const char* shader;
    Color base;
    float ambient;
    Color emission;       // "_EmissionColor"
    // Set apart from the colour so that rows can give a glow without its keyword, or the keyword
    // to a shader that does not use it.
    bool emissionKeyword;  // "_EMISSION"
    Vector3 deform;       // "_DeformNormal"
    bool blackTexture;    // "_MainTex" = a plain black texture
    int pixelY;
    bool bright;
};

constexpr Color kNoGlow{0, 0, 0, 1};
// Green at 0.6 gives 0.6 x 255 = 153 in brightness, above the 120 that counts as bright.
constexpr Color kGreenGlow{0, 0.6f, 0, 1};

// Rows work against each other: the rim with and without its keyword, the tyre at rest and
// squashed, and the same squash on a shader that ignores it. A dark result alone could also mean
// that nothing was drawn, so the bright partner is what gives it meaning.
const MaterialPixelCase kMaterialPixels[] = {
    {"rimWithoutItsKeywordStaysDark", "Vehicle/Rim", Color::black, 0, kGreenGlow, false, {}, false, 90, false},
    {"rimWithItsKeywordGlows", "Vehicle/Rim", Color::black, 0, kGreenGlow, true, {}, false, 90, true},
    {"standardGlowsWithoutAKeyword", "Standard", Color::black, 0, kGreenGlow, false, {}, false, 90, true},
    {"unlitColourReadsNoEmission", "Unlit/Color", Color::black, 0, kGreenGlow, true, {}, false, 90, false},
    {"tyreAtRestCoversItsLowSide", "Vehicle/Tyre", Color::white, 1, kNoGlow, false, {}, false, 60, true},
    {"tyreSquashedUpFromTheGround", "Vehicle/Tyre", Color::white, 1, kNoGlow, false, {0, 0.6f, 0}, false, 60, false},
    {"diffuseIgnoresTheSquash", "Mobile/Diffuse", Color::white, 1, kNoGlow, false, {0, 0.6f, 0}, false, 60, true},
    {"diffuseShowsItsMainTexture", "Mobile/Diffuse", Color::white, 1, kNoGlow, false, {}, true, 90, false},
};

class MaterialPixels : public GlRender, public testing::WithParamInterface<MaterialPixelCase> {};

TEST_P(MaterialPixels, aPropertyReachesTheShadersThatDeclareIt) {
    const MaterialPixelCase& c = GetParam();
    sun->SetEnabled(false);
    RenderSettings::current().ambientLight = Color(c.ambient, c.ambient, c.ambient);
    GameObject* ball = Primitives::CreatePrimitive(PrimitiveType::Sphere);
    // The primitive has radius 0.5, so doubling it gives the ball of radius 1.
    ball->transform()->SetLocalScale({2, 2, 2});
    Material* m = ball->GetComponent<MeshRenderer>()->material();
    m->SetShader(Shader::Find(c.shader));
    m->SetColor(c.base);
    // The properties and the keyword are set whichever shader the row uses; a shader that does not
    // declare one must draw as if it had not been set.
    m->SetColor("_EmissionColor", c.emission);
    m->SetKeyword("_EMISSION", c.emissionKeyword);
    m->SetVector("_DeformNormal", {c.deform.x, c.deform.y, c.deform.z, 0});
    if (c.blackTexture) {
        auto black = std::make_shared<Texture2D>(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) black->SetPixel(x, y, Color::black);
        // Pixels written with SetPixel are handed over by Apply, so it comes after the loops and
        // before the texture is used.
        black->Apply();
        m->SetMainTexture(black);
    }
    Step();
    const int b = Brightness(Pixel(kWidth / 2, c.pixelY));
    if (c.bright) EXPECT_GT(b, 120);
    else EXPECT_LT(b, 10);
}

INSTANTIATE_TEST_SUITE_P(Table, MaterialPixels, testing::ValuesIn(kMaterialPixels),
                         [](const auto& info) { return std::string(info.param.name); });

// Two one-colour textures, as the HUD's sprites and its glyph atlas alternate.
std::shared_ptr<Texture2D> Plain(Color c) {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    t->Apply();
    return t;
}

// A texture whose rows changed since the last upload sends only those rows: what is drawn
// must match a fresh texture holding the same pixels (sent whole).
TEST_F(GlRender, aTextureWithSomeRowsChangedDrawsAsAFreshCopyOfIt) {
    sun->SetEnabled(false);
    // Four texels across a 40 pixel rectangle make each texel 10 pixels wide, so the samples at
    // 15, 25, 35 and 45 fall in the middle of the texels.
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->filterMode = FilterMode::Point;
    std::vector<Color32> red(16, Color32(255, 0, 0, 255));
    tex->SetPixels32(red);
    tex->Apply();
    OverlayBatch::AddRect({10, 10, 40, 40}, Color::white, tex);
    Step();
    // Rows 1 and 2 become blue and green, then row 3 yellow in a second change before the
    // next draw (two versions on: sent whole).
    const std::vector<Color32> blue(4, Color32(0, 0, 255, 255)), green(4, Color32(0, 255, 0, 255));
    const std::vector<Color32> yellow(4, Color32(255, 255, 0, 255));
    const auto drawBoth = [&] {
        // Copied at the time of the call, so it holds the pixels as they are now but has not been
        // drawn before. It sits 100 pixels to the right, which is the offset used in the
        // comparison.
        auto fresh = std::make_shared<Texture2D>(*tex);
        fresh->filterMode = FilterMode::Point;
        OverlayBatch::AddRect({10, 10, 40, 40}, Color::white, tex);
        OverlayBatch::AddRect({110, 10, 40, 40}, Color::white, fresh);
        Step();
        for (int y = 15; y < 50; y += 10) {
            for (int x = 15; x < 50; x += 10) {
                EXPECT_EQ(Pixel(x, y), Pixel(x + 100, y)) << x << ", " << y;
            }
        }
    };
    tex->SetPixels32(0, 1, 4, 1, blue);
    tex->SetPixels32(0, 2, 4, 1, green);
    // The first row and the number of rows, covering both rows written above; one apply for the
    // two makes a single change to send.
    tex->ApplyRows(1, 2);
    drawBoth();
    tex->SetPixels32(0, 3, 4, 1, yellow);
    tex->ApplyRows(3, 1);
    // Rows 3 and 0 are applied one after the other with no draw between, so sending just the rows
    // of the last change would leave row 3 red on screen.
    tex->SetPixels32(0, 0, 4, 1, blue);
    tex->ApplyRows(0, 1);
    drawBoth();
    // The change shows: four different rows from bottom to top.
    EXPECT_NE(Pixel(30, 15), Pixel(30, 45));
}

TEST_F(GlRender, overlayQuadsOfOneTextureGoOutTogetherUnlessSomethingBetweenCoversThem) {
    sun->SetEnabled(false);
    const auto red = Plain(Color::red), blue = Plain(Color::blue);
    // Apart: red, blue, red, blue side by side take one draw per texture.
    for (int i = 0; i < 4; ++i) {
        // The rectangles start at 10, 40, 70 and 100 and are 20 wide, so none touch and the order
        // between the two textures can change without being seen.
        OverlayBatch::AddRect({10.f + i * 30.f, 10, 20, 20}, Color::white, i % 2 ? blue : red);
    }
    Step();
    EXPECT_EQ(device_->lastOverlayDraws(), 2u);
    EXPECT_EQ(Pixel(20, 20), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(50, 20), Color32(0, 0, 255, 255));
    EXPECT_EQ(Pixel(80, 20), Color32(255, 0, 0, 255));
    // Overlapping: the second red must stay above the blue it covers.
    OverlayBatch::AddRect({10, 60, 40, 20}, Color::white, red);
    // Blue covers 30 to 70, crossing the first red (10 to 50) and the last (60 to 100). Drawing
    // both reds together would put the last one below the blue, so three draws are needed; the
    // samples at 40 and 65 fall in the two overlaps.
    OverlayBatch::AddRect({30, 60, 40, 20}, Color::white, blue);
    OverlayBatch::AddRect({60, 60, 40, 20}, Color::white, red);
    Step();
    EXPECT_EQ(device_->lastOverlayDraws(), 3u);
    EXPECT_EQ(Pixel(40, 70), Color32(0, 0, 255, 255)) << "blue above the first red";
    EXPECT_EQ(Pixel(65, 70), Color32(255, 0, 0, 255)) << "the last red above the blue";
}

}  // namespace
