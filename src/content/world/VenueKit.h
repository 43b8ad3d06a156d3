#pragma once

// Small builders the world's venues share (the gun shop, the lock-ups, the garages, the car
// showroom): solid boxes with colliders, trim without, and world-space signs.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class GameObject;
class Material;
class Text;
class Transform;

namespace VenueKit {

std::shared_ptr<Material> Paint(Color c);
// An empty object posed under `parent` (local position, yaw in degrees).
Transform* Group(Transform* parent, const std::string& name, Vector3 pos, float yaw = 0.f);
// A box with a collider (walls, counters, roofs) in `parent`'s local space.
GameObject* Solid(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, const std::shared_ptr<Material>& mat);
// A box without a collider (trim, glass, glowing strips).
GameObject* Trim(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, const std::shared_ptr<Material>& mat);
// A one-line world-space sign reading towards `parent`'s +z, `width` metres wide; returns its text.
Text* Sign(Transform* parent, const std::string& name, const std::string& text, Vector3 pos, float width, float height,
           int fontSize, Color colour, bool bold = true);

}  // namespace VenueKit
