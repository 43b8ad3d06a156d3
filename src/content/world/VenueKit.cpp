/*
 * Places simple objects under a parent transform: empty groups, scaled cubes and text on
 * world-space canvases. Solid is Trim plus a collider, so both share one placement path, and poses
 * are given in the parent's local space.
 */
#include "content/world/VenueKit.h"

#include "content/hud/HudKit.h"
#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VenueKit {

std::shared_ptr<Material> Paint(Color c) { return WeaponParts::Paint(c); }

Transform* Group(Transform* parent, const std::string& name, Vector3 pos, float yaw) {
    GameObject* go = GameObject::Create(name);
    // A null parent is accepted here: the object then stays a root, and its local pose is its
    // world pose.
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0.f, yaw, 0.f});
    return go->transform();
}

GameObject* Trim(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, const std::shared_ptr<Material>& mat) {
    GameObject* go = Primitives::CreatePrimitive(PrimitiveType::Cube, name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(centre);
    go->transform()->SetLocalScale(size);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return go;
}

GameObject* Solid(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, const std::shared_ptr<Material>& mat) {
    GameObject* go = Trim(parent, name, centre, size, mat);
    go->AddComponent<BoxCollider>();
    return go;
}

Text* Sign(Transform* parent, const std::string& name, const std::string& text, Vector3 pos, float width, float height,
           int fontSize, Color colour, bool bold) {
    // The canvas is laid out at 100 units a metre and scaled down by the same figure, so a 3 m
    // sign gets a 300-unit box that measures 3 m again. fontSize counts in those units, 50 being
    // half a metre, so changing this constant keeps the box's size in the world but resizes the
    // letters.
    constexpr float kUnitsPerMetre = 100.f;
    GameObject* sign = GameObject::Create(name);
    sign->transform()->SetParent(parent, false);
    sign->transform()->SetLocalPosition(pos);
    // A canvas reads from behind its forward axis: turned round to read towards +z.
    sign->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    sign->AddComponent<Canvas>([](Canvas& c) { c.renderMode = Canvas::RenderMode::WorldSpace; });
    const Vector2 box(width * kUnitsPerMetre, height * kUnitsPerMetre);
    sign->GetComponent<Canvas>()->rectTransform()->SetSizeDelta(box);
    sign->transform()->SetLocalScale(Vector3::one / kUnitsPerMetre);
    return HudKit::Label(sign, "Letters", text, fontSize, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, box,
                         bold, colour);
}

}  // namespace VenueKit
