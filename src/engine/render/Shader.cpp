/*
 * Keeps the fixed table of shaders and answers lookups by name from it. The table is built on
 * first use and not changed afterwards, so the pointers that Find and Default hand out stay good,
 * and two materials with the same shader share one address. A row starts from Make, which fills in
 * what the rows have in common, and then has its special flags set. Reads decides from the row's
 * property and keyword lists whether a material's value counts.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>

#include "engine/app/Debug.h"

namespace {

Shader Make(std::string name, ShaderLighting lighting, BlendMode blend,
            std::vector<std::string> props) {
    Shader s;
    s.name = std::move(name);
    s.lighting = lighting;
    s.blend = blend;
    // The queue follows from the blend mode: opaque gets 2000, and both alpha blended and additive
    // get 3000. A row that needs another place sets it after this call.
    s.renderQueue = blend == BlendMode::Opaque ? 2000 : 3000;
    s.properties = std::move(props);
    return s;
}

// One row per shader name the game and its content use.
const std::vector<Shader>& Table() {
    // A function-local static is built once, even if several threads ask first at the same time.
    // Adding rows is only possible inside this lambda; growing the vector later would move the
    // rows and break pointers already given out.
    static const std::vector<Shader> table = [] {
        const std::vector<std::string> lit = {"_Color", "_MainTex", "_EmissionColor", "_EmissionMap"};
        std::vector<Shader> t;
        // Must stay the first row, because Default() returns the front of the table.
        t.push_back(Make("Standard", ShaderLighting::Lit, BlendMode::Opaque,
                         {"_Color", "_MainTex", "_EmissionColor", "_EmissionMap", "_Glossiness", "_Metallic"}));
        t.push_back(Make("Mobile/Diffuse", ShaderLighting::Lit, BlendMode::Opaque, lit));
        Shader bumped = Make("Mobile/Bumped Specular", ShaderLighting::Lit, BlendMode::Opaque,
                             {"_Color", "_MainTex", "_EmissionColor", "_EmissionMap", "_BumpMap", "_Shininess"});
        // push_back stores a copy, so flags have to be set before the row is added; a change to
        // the local afterwards would not reach the table.
        bumped.specular = true;
        t.push_back(bumped);
        Shader outline = Make("Custom/MyOutline", ShaderLighting::Lit, BlendMode::Opaque,
                              {"_Color", "_MainTex", "_EmissionColor", "_OutlineColor", "_Outline"});
        outline.outline = true;
        t.push_back(outline);
        t.push_back(Make("Legacy Shaders/Transparent/Diffuse", ShaderLighting::Lit,
                         BlendMode::AlphaBlend, lit));
        t.push_back(Make("Unlit/Color", ShaderLighting::Unlit, BlendMode::Opaque, {"_Color"}));
        t.push_back(Make("Unlit/Texture", ShaderLighting::Unlit, BlendMode::Opaque,
                         {"_Color", "_MainTex"}));
        t.push_back(Make("Unlit/Transparent", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                         {"_Color", "_MainTex"}));
        Shader sprite = Make("Sprites/Default", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                             {"_Color", "_MainTex"});
        sprite.cullBackFaces = false;  // a flipped sprite shows its back
        t.push_back(sprite);
        Shader litSprite = Make("Sprites/Diffuse", ShaderLighting::Lit, BlendMode::AlphaBlend,
                                {"_Color", "_MainTex"});
        litSprite.cullBackFaces = false;
        t.push_back(litSprite);
        t.push_back(Make("UI/Default", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                         {"_Color", "_MainTex"}));
        Shader alpha = Make("Particles/Alpha Blended", ShaderLighting::Unlit, BlendMode::AlphaBlend,
                            {"_Color", "_MainTex"});
        alpha.cullBackFaces = false;
        t.push_back(alpha);
        Shader additive = Make("Particles/Additive", ShaderLighting::Unlit, BlendMode::Additive,
                               {"_Color", "_MainTex"});
        additive.cullBackFaces = false;
        t.push_back(additive);
        // The tyre squashes along "_DeformNormal" (the wheel sets it from its contact); the rim
        // glows in "_EmissionColor" only with "_EMISSION" on, so a dark rim stays dark until
        // the wheel switches its own copy on.
        Shader tyre = Make("Vehicle/Tyre", ShaderLighting::Lit, BlendMode::Opaque,
                           {"_Color", "_MainTex", "_DeformNormal"});
        tyre.deforms = true;
        t.push_back(tyre);
        Shader rim = Make("Vehicle/Rim", ShaderLighting::Lit, BlendMode::Opaque,
                          {"_Color", "_MainTex", "_EmissionColor", "_Shininess"});
        rim.specular = true;
        // Ties the colour to the keyword for this row only. "Standard" also lists "_EmissionColor"
        // but has no keyword rows, so there it is read whatever the material has switched on.
        rim.keywords = {{"_EMISSION", "_EmissionColor"}};
        t.push_back(rim);
        // A gradient sky: "_Tint" overhead, "_HorizonColor" at the horizon, "_GroundColor" below.
        Shader sky = Make("Skybox/Gradient", ShaderLighting::Skybox, BlendMode::Opaque,
                          {"_Color", "_HorizonColor", "_GroundColor", "_Exponent"});
        // Replaces the 2000 that Make gave it as an opaque shader, putting the sky in a lower
        // queue than the other rows.
        sky.renderQueue = 1000;
        t.push_back(sky);
        return t;
    }();
    return table;
}

}  // namespace

bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

// For "Vehicle/Rim" without "_EMISSION", "_EmissionColor" gives false while "_Color" gives true,
// since no keyword row names it. A property the shader does not list gives false before any
// keyword is looked at.
bool Shader::Reads(std::string_view property, const std::vector<std::string>& enabledKeywords) const {
    if (!HasProperty(property)) return false;
    for (const Keyword& k : keywords) {
        if (k.property != property) continue;
        // The loop goes on after a match, so a property named in several rows needs every one of
        // their keywords on.
        if (std::find(enabledKeywords.begin(), enabledKeywords.end(), k.name) == enabledKeywords.end()) return false;
    }
    return true;
}

const Shader* Shader::Find(std::string_view name) {
    // Names must match exactly, case included, and the first matching row wins. The loop takes
    // rows by reference because the address of a copy would not outlive it.
    for (const Shader& s : Table()) {
        if (s.name == name) return &s;
    }
    Debug::LogErrorF("Shader.Find: no shader named \"", name, "\"");
    return nullptr;
}

const Shader* Shader::Default() { return &Table().front(); }

std::vector<std::string> Shader::Names() {
    std::vector<std::string> names;
    for (const Shader& s : Table()) names.push_back(s.name);
    return names;
}
