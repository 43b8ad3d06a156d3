/*
 * Exercises materials through the engine fixture: shader lookup by name, property slots shared
 * between names, keywords, and the copy a renderer makes for itself. Most checks follow one
 * pattern: set a value on one material, then read it back through another name, shader or copy to
 * see whether it is shared or separate. The fixture's error list shows which calls logged.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

class Materials : public EngineFixture {};

TEST_F(Materials, theGamesShaderNamesAreFoundAndUnknownOnesLogged) {
    for (const char* name : {"Mobile/Diffuse", "Mobile/Bumped Specular", "Custom/MyOutline", "Standard",
                             "Particles/Additive", "Skybox/Gradient"}) {
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    }
    // The count of one also proves that the six lookups above logged nothing. It is read before
    // Create is given the same unknown name, so it covers the failed Find alone.
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    auto m = Material::Create("No/Such");
    EXPECT_EQ(m->shader(), Shader::Default()) << "a usable material anyway";
}

TEST_F(Materials, commonPropertyNamesShareTheMainSlots) {
    Material m;
    // Written as _Tint and read back both through color() and as _Color, so the names must resolve
    // to one stored value.
    m.SetColor("_Tint", Color::red);
    EXPECT_EQ(m.color(), Color::red);
    EXPECT_EQ(m.GetColor("_Color"), Color::red);
    auto tex = std::make_shared<Texture2D>(4, 4);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    m.SetMainTextureScale({2, 3});
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(2, 3));
    m.SetColor("_EmissionColor", Color::green);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::green);
    m.SetFloat("_Shininess", 0.7f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Shininess"), 0.7f);
    m.SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 2, 3, 4));
}

TEST_F(Materials, hasPropertyFollowsTheShaderAndSwapsWithIt) {
    auto m = Material::Create("Mobile/Diffuse");
    EXPECT_TRUE(m->HasProperty("_EmissionColor"));
    EXPECT_FALSE(m->HasProperty("_OutlineColor"));
    m->SetShader(Shader::Find("Custom/MyOutline"));
    // Set while the outline shader is active, then read under Mobile/Diffuse, which was just shown
    // to lack the property. A swap must therefore not drop values the new shader doesn't declare.
    m->SetColor("_OutlineColor", Color::cyan);
    EXPECT_TRUE(m->HasProperty("_OutlineColor"));
    m->SetShader(Shader::Find("Mobile/Diffuse"));
    EXPECT_EQ(m->GetColor("_OutlineColor"), Color::cyan) << "values survive a shader swap";
    // No queue is set by hand here, so the number comes from the shader and changes with it, from
    // 2000 to 3000.
    EXPECT_EQ(m->renderQueue(), 2000);
    m->SetShader(Shader::Find("Particles/Additive"));
    EXPECT_EQ(m->renderQueue(), 3000);
}

TEST_F(Materials, aRenderersMaterialIsItsOwnCopyAndTheSharedOneStaysPut) {
    auto shared = Material::Create("Standard");
    shared->name = "Paint";
    GameObject* a = Primitives::CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    // The first material() call makes the copy; sharedMaterial() on the other renderer still
    // returns the original.
    Material* own = ra->material();
    EXPECT_EQ(own->name, "Paint (Instance)");
    own->SetColor(Color::blue);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_EQ(ra->material(), own) << "copied once";
    shared->SetColor(Color::red);
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::red) << "shared changes reach every user";
    EXPECT_EQ(ra->material()->color(), Color::blue);
}

}  // namespace

TEST_F(Materials, keywordsAreASetThatCopiesAndSwitchesWhatTheShaderReads) {
    auto rim = Material::Create("Vehicle/Rim");
    EXPECT_FALSE(rim->ShaderReads("_EmissionColor")) << "the rim glows only with its keyword";
    rim->EnableKeyword("_EMISSION");
    rim->EnableKeyword("_EMISSION");
    rim->EnableKeyword("_ALPHATEST_ON");
    // Enabled twice and out of order, yet listed once each and sorted, so the result doesn't
    // depend on the order of calls.
    EXPECT_EQ(rim->shaderKeywords(), (std::vector<std::string>{"_ALPHATEST_ON", "_EMISSION"}));
    EXPECT_TRUE(rim->ShaderReads("_EmissionColor"));
    EXPECT_FALSE(rim->ShaderReads("_DeformNormal"));

    auto own = Material::Instance(*rim);
    own->DisableKeyword("_EMISSION");
    EXPECT_TRUE(rim->IsKeywordEnabled("_EMISSION")) << "an instance's keywords are its own";
    EXPECT_FALSE(own->IsKeywordEnabled("_EMISSION"));
    // The instance has just lost _EMISSION, so finding it again proves that copying properties
    // carries keywords too.
    own->CopyPropertiesFromMaterial(*rim);
    EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));

    auto tyre = Material::Create("Vehicle/Tyre");
    EXPECT_TRUE(tyre->HasProperty("_DeformNormal"));
    tyre->SetShader(Shader::Find("Mobile/Diffuse"));
    // Unlike a stored value, which outlives the swap, HasProperty answers for the current shader.
    EXPECT_FALSE(tyre->HasProperty("_DeformNormal")) << "the cheap shader has no squash";
    EXPECT_TRUE(Material::Create("Standard")->ShaderReads("_EmissionColor")) << "no keyword needed";
    tyre->SetShaderKeywords({"B", "A", "B", ""});
    EXPECT_EQ(tyre->shaderKeywords(), (std::vector<std::string>{"A", "B"}));
}
