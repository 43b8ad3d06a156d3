#pragma once

// How a material is drawn, found by name: lit or unlit, opaque or blended, which named
// properties it reads. The game swaps shaders by name ("Mobile/Diffuse",
// "Mobile/Bumped Specular", "Custom/MyOutline"); each name maps onto one of our few GPU
// programs with the flags below. Shaders live for the whole process.

#include <string>
#include <string_view>
#include <vector>

enum class ShaderLighting { Lit, Unlit, Skybox };
enum class BlendMode { Opaque, AlphaBlend, Additive };

class Shader {
public:
    std::string name;
    ShaderLighting lighting = ShaderLighting::Lit;
    BlendMode blend = BlendMode::Opaque;
    int renderQueue = 2000;        // 2000 opaque geometry, 3000 transparent (drawn back to front)
    bool cullBackFaces = true;
    bool specular = false;         // adds a sun highlight sized by "_Shininess"
    bool outline = false;          // adds a rim of "_OutlineColor"
    bool vertexColors = true;      // mesh colours tint the surface
    // "_DeformNormal" (world metres): the side of the surface facing away from it is pushed
    // along it, most where it faces straight away, so a tyre flattens where it meets the road.
    bool deforms = false;
    std::vector<std::string> properties;  // the names HasProperty answers for; the only ones read
    // Keywords this shader reads, each switching on the property of the same row.
    struct Keyword {
        std::string name;      // "_EMISSION"
        std::string property;  // "_EmissionColor": read only while the keyword is on
    };
    std::vector<Keyword> keywords;

    bool HasProperty(std::string_view property) const;
    // Whether `property` reaches this shader for a material with these keywords: declared,
    // and its keyword (if it has one here) switched on.
    bool Reads(std::string_view property, const std::vector<std::string>& enabledKeywords) const;

    // Null (and a logged error) for a name no shader has.
    static const Shader* Find(std::string_view name);
    // The lit opaque shader new materials get.
    static const Shader* Default();
    static std::vector<std::string> Names();
};
