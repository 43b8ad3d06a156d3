// The networked shooter's hit particles on their own (no room: nothing is relayed): the colour
// taken from the struck texel of a mesh collider's texture, the scene's colour for other
// colliders, the last colour kept where there is no texture, and the size by the damage.

#include "online/player/MPShooter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "online/match/MPFxManager.h"
#include "online/player/MPWeapon.h"
#include "support/EngineFixture.h"

namespace {

constexpr Color kScene{0.9f, 0.8f, 0.1f, 1.f};   // the hit particles' colour in the scene
constexpr Color kLast{0.2f, 0.4f, 0.6f, 1.f};    // their colour from the hit before
constexpr Color kTexel{0.f, 1.f, 0.f, 1.f};      // the one green texel of the test texture

enum class Surface { BoxCollider, MeshWithTexture, MeshWithoutRenderer, MeshWithoutTexture };

struct TintCase {
    const char* name;
    Surface surface;
    Vector2 uv;
    Vector2 scale;  // the material's main-texture scale
    Color expected;
};

// The texture is 8 × 4, white but for the texel at (5, 1): floor(u × 8 × sx), floor(v × 4 × sy).
const TintCase kTints[] = {
    {"texelUnderTheHit", Surface::MeshWithTexture, {0.7f, 0.3f}, {1.f, 1.f}, {0.f, 1.f, 0.f, 0.75f}},
    {"texelThroughTheTextureScale", Surface::MeshWithTexture, {0.35f, 0.15f}, {2.f, 2.f}, {0.f, 1.f, 0.f, 0.75f}},
    {"anotherTexelIsWhite", Surface::MeshWithTexture, {0.1f, 0.9f}, {1.f, 1.f}, {1.f, 1.f, 1.f, 0.75f}},
    {"anyOtherColliderTakesTheScenesColour", Surface::BoxCollider, {0.7f, 0.3f}, {1.f, 1.f}, kScene},
    {"meshWithoutRendererKeepsTheLast", Surface::MeshWithoutRenderer, {0.7f, 0.3f}, {1.f, 1.f}, kLast},
    {"meshWithoutTextureKeepsTheLast", Surface::MeshWithoutTexture, {0.7f, 0.3f}, {1.f, 1.f}, kLast},
};

class MPShooterHits : public EngineFixture, public testing::WithParamInterface<TintCase> {
protected:
    void SetUp() override {
        hitPs = GameObject::Create("Hit")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.loop = false;
            p.playOnAwake = false;
            p.startColor = kScene;
        });
        fx = GameObject::Create("MP Fx Manager")->AddComponent<MPFxManager>([&](MPFxManager& f) { f.hitPs = hitPs; });
        GameObject* root = GameObject::Create("Player");
        GameObject* cam = GameObject::Create("Look");
        cam->transform()->SetParent(root->transform(), false);
        GameObject* rigObject = GameObject::Create("Assault Rifle_Rig");
        rigObject->transform()->SetParent(cam->transform(), false);
        rig = rigObject->AddComponent<MPWeapon>([](MPWeapon& w) { w.gunDamage = 25; });
        shooter = cam->AddComponent<MPShooter>([&](MPShooter& s) {
            s.Guns.emplace_back(rig);
            s.currGunId = 0;
            s.CurrentGun = rig;
        });
        Step();
        hitPs->startColor = kLast;
    }

    ParticleSystem* hitPs = nullptr;
    MPFxManager* fx = nullptr;
    MPWeapon* rig = nullptr;
    MPShooter* shooter = nullptr;
};

TEST_P(MPShooterHits, hitParticlesTakeTheirColourFromTheSurfaceAndGrowWithTheDamage) {
    const TintCase& c = GetParam();
    GameObject* wall = GameObject::Create("Wall");
    Collider* col = nullptr;
    if (c.surface == Surface::BoxCollider) {
        col = wall->AddComponent<BoxCollider>();
    } else {
        col = wall->AddComponent<MeshCollider>();
        if (c.surface != Surface::MeshWithoutRenderer) {
            auto mat = Material::Create("Standard");
            if (c.surface == Surface::MeshWithTexture) {
                auto tex = std::make_shared<Texture2D>(8, 4);
                tex->SetPixel(5, 1, kTexel);
                mat->SetMainTexture(tex);
                mat->SetMainTextureScale(c.scale);
            }
            wall->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
    }
    RaycastHit hit;
    hit.collider = col;
    hit.transform = wall->transform();
    hit.point = {1.f, 2.f, 3.f};
    hit.normal = Vector3::back;
    hit.textureCoord = c.uv;
    shooter->HandleHit(hit);

    EXPECT_EQ(hitPs->startColor, c.expected);
    EXPECT_EQ(hitPs->transform()->localScale(), Vector3::one * 2.5f);  // 2 + 25 / 50
    EXPECT_EQ(hitPs->transform()->position(), hit.point);
}

INSTANTIATE_TEST_SUITE_P(Table, MPShooterHits, testing::ValuesIn(kTints),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
