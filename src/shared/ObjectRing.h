#pragma once

// A small ring of reused scene objects, filled lazily from a template: bullet holes,
// snowballs, pooled bullets and rockets. While the ring holds fewer than `size` objects each
// request makes a new one (the cursor stays); once full, requests go round the ring oldest
// first, a slot whose object was destroyed getting a fresh one, and the object handed out is
// readied as `prep` says.

#include <vector>

#include "engine/core/Ref.h"

class GameObject;
class Prefab;

namespace ObjectRing {

enum class Prep { Detach, SwitchOn, SwitchOff };

// The next object of the ring `list` (cursor `cursor`, at most `size` objects of `tpl`);
// null, with a logged error naming `owner`, when there is no template.
GameObject* Take(std::vector<Ref<GameObject>>& list, int& cursor, int size, const Prefab* tpl, Prep prep,
                 const char* owner);

}  // namespace ObjectRing
