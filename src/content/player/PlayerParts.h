#pragma once

// Shared by the player's content files: the skin palette's cells and a painted part.

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

class GameObject;
class Material;
class Transform;

namespace PlayerContent {

inline constexpr int kCells = 8;
enum class Cell { Skin, Hair, Jacket, Trim, Trousers, Shoes, Eyes, Belt };

// A primitive under `parent` (no collider) whose every texture coordinate is the centre of
// `cell`, drawn with the skin material; casts shadows unless told not to.
GameObject* Paint(Transform* parent, const char* name, PrimitiveType type, Cell cell, Vector3 pos, Vector3 scale,
                  const std::shared_ptr<Material>& skin, Vector3 euler = Vector3::zero, bool shadows = true);

// A primitive in a plain colour, no collider.
GameObject* Plain(Transform* parent, const char* name, PrimitiveType type, Vector3 pos, Vector3 scale,
                  const std::shared_ptr<Material>& mat, Vector3 euler = Vector3::zero);

}  // namespace PlayerContent
