#pragma once

// Surface settings handed to a shader: named colour, float, vector and texture properties
// with a per-texture scale and offset. A few common names are one slot: "_Color", "_Tint",
// "_TintColor" and "_BaseColor" are the main colour, "_MainTex" and "_BaseMap" the main
// texture. "_EmissionColor" is added unlit on top. Materials are shared by renderers through
// std::shared_ptr; MeshRenderer::material() makes a private copy for one renderer.
//
// A shader reads only the properties it declares (Shader::properties): a tyre's
// "_DeformNormal" squashes it under the tyre shader and does nothing once the material is
// switched to "Mobile/Diffuse". Keywords switch a shader's optional parts: the rim shader
// adds its "_EmissionColor" only while "_EMISSION" is on.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

class Shader;
class Texture2D;

class Material {
public:
    // With the default lit shader.
    Material();
    explicit Material(const Shader* shader);
    // A material using the shader of that name (the default one, and an error, if unknown).
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // A copy of `other` named "<name> (Instance)".
    static std::shared_ptr<Material> Instance(const Material& other);

    std::string name;

    const Shader* shader() const { return shader_; }
    // A null shader keeps the current one.
    void SetShader(const Shader* s);
    // -1 follows the shader's queue.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    bool HasProperty(std::string_view property) const;

    Color GetColor(std::string_view property) const;  // black when never set
    void SetColor(std::string_view property, Color c);
    float GetFloat(std::string_view property) const;  // 0 when never set
    void SetFloat(std::string_view property, float f);
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int i) { SetFloat(property, static_cast<float>(i)); }
    Vector4 GetVector(std::string_view property) const;
    void SetVector(std::string_view property, Vector4 v);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> tex);
    Vector2 GetTextureScale(std::string_view property) const;   // (1, 1) by default
    void SetTextureScale(std::string_view property, Vector2 s);
    Vector2 GetTextureOffset(std::string_view property) const;  // (0, 0) by default
    void SetTextureOffset(std::string_view property, Vector2 o);

    // The main slots.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    // Keywords, by name (case matters); a keyword the shader does not read is kept and ignored.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool on);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // The shader declares `property` and any keyword it ties to it is on: the renderer reads it.
    bool ShaderReads(std::string_view property) const;
    // The keywords on, sorted.
    std::vector<std::string> shaderKeywords() const;
    void SetShaderKeywords(const std::vector<std::string>& keywords);

    // Takes every property and keyword of `other`, keeping this material's shader.
    void CopyPropertiesFromMaterial(const Material& other);

    // The canonical slot name a property name is stored under.
    static std::string_view Canonical(std::string_view property);

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 scale = Vector2::one;
        Vector2 offset = Vector2::zero;
    };
    const TextureSlot* FindTexture(std::string_view property) const;

    const Shader* shader_;
    int renderQueue_ = -1;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::vector<std::string> keywords_;  // sorted, no repeats
};
