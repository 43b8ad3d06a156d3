/*
 * Stores a material's settings in maps keyed by slot name and turns property names into slots on
 * the way in and out. Getters and setters pass the caller's name through Canonical first, so a
 * value written under one alias is read back under another. Getters leave the maps alone and give
 * a fallback for a missing entry, while setters create the entry. Keywords live apart from the
 * maps in a sorted vector, which the binary searches rely on. The shader is consulted only for the
 * default queue and for which properties it declares or reads.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace {

// Other names for our main slots, so materials written for other shader families still
// land where the renderer reads.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kAliases = {{
    {"_Tint", "_Color"},
    {"_TintColor", "_Color"},
    {"_BaseColor", "_Color"},
    {"_BaseMap", "_MainTex"},
    {"_MainTexture", "_MainTex"},
}};

// The maps compare with std::less<>, so find takes the string_view directly and a read builds no
// temporary std::string. The result is a copy, so later edits to the map do not reach it.
template <class Map, class T>
T Lookup(const Map& m, std::string_view key, T fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second;
}

}  // namespace

Material::Material() : Material(Shader::Default()) {}

// Seeding the main colour with white matters because GetColor falls back to black: on a new
// material GetColor("_Tint") resolves to "_Color" and gives white.
Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {
    colors_["_Color"] = Color::white;
    colors_["_EmissionColor"] = Color::black;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->name = std::string(shaderName);
    return m;
}

std::shared_ptr<Material> Material::Instance(const Material& other) {
    auto m = std::make_shared<Material>(other);
    m->name = other.name + " (Instance)";
    return m;
}

// The result views either a literal in the alias table or the caller's own characters, so it must
// not outlive the argument. Setters therefore build a std::string from it for the key. One pass is
// enough, since no slot in the table is itself an alias.
std::string_view Material::Canonical(std::string_view property) {
    for (const auto& [alias, slot] : kAliases) {
        if (alias == property) return slot;
    }
    return property;
}

void Material::SetShader(const Shader* s) {
    if (s) shader_ = s;
}

// Any negative value follows the shader, so a later SetShader changes the queue too; 0 counts as
// an explicit queue.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }

bool Material::HasProperty(std::string_view property) const {
    return shader_->HasProperty(Canonical(property));
}

Color Material::GetColor(std::string_view property) const {
    return Lookup(colors_, Canonical(property), Color::black);
}

void Material::SetColor(std::string_view property, Color c) {
    colors_.insert_or_assign(std::string(Canonical(property)), c);
}

float Material::GetFloat(std::string_view property) const {
    return Lookup(floats_, Canonical(property), 0.f);
}

void Material::SetFloat(std::string_view property, float f) {
    floats_.insert_or_assign(std::string(Canonical(property)), f);
}

Vector4 Material::GetVector(std::string_view property) const {
    return Lookup(vectors_, Canonical(property), Vector4::zero);
}

void Material::SetVector(std::string_view property, Vector4 v) {
    vectors_.insert_or_assign(std::string(Canonical(property)), v);
}

// The pointer aims into the map and stays good while that entry exists. Replacing the whole map,
// as CopyPropertiesFromMaterial does, ends that.
const Material::TextureSlot* Material::FindTexture(std::string_view property) const {
    auto it = textures_.find(Canonical(property));
    return it == textures_.end() ? nullptr : &it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    const TextureSlot* s = FindTexture(property);
    return s ? s->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> tex) {
    // operator[] makes a missing slot with scale (1, 1) and offset (0, 0), and leaves both alone
    // in an existing one. Texture, scale and offset can thus be set in any order.
    textures_[std::string(Canonical(property))].texture = std::move(tex);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* s = FindTexture(property);
    return s ? s->scale : Vector2::one;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    textures_[std::string(Canonical(property))].scale = scale;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* s = FindTexture(property);
    return s ? s->offset : Vector2::zero;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    textures_[std::string(Canonical(property))].offset = offset;
}

void Material::EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }

void Material::DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }

// lower_bound gives the first keyword not less than this one, which is both where a match would
// sit and where a new one belongs. With "A" and "C" stored, enabling "B" inserts before "C". An
// empty keyword is ignored, as is switching to the state already held.
void Material::SetKeyword(std::string_view keyword, bool on) {
    auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    const bool present = it != keywords_.end() && *it == keyword;
    if (on && !present && !keyword.empty()) keywords_.insert(it, std::string(keyword));
    if (!on && present) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

bool Material::ShaderReads(std::string_view property) const {
    return shader_->Reads(Canonical(property), keywords_);
}

std::vector<std::string> Material::shaderKeywords() const { return keywords_; }

void Material::SetShaderKeywords(const std::vector<std::string>& keywords) {
    keywords_.clear();
    // Going through EnableKeyword sorts the list and drops repeats and empty names, whatever order
    // the caller used.
    for (const std::string& k : keywords) EnableKeyword(k);
}

// Replaces rather than merges: a property set only here is gone afterwards. The name stays, and
// textures are shared, not duplicated. The raw queue is copied, so -1 then follows this material's
// shader, not the other's.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    renderQueue_ = other.renderQueue_;
    keywords_ = other.keywords_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
}
