#pragma once

// The match scene's effect bank and its particle systems: hit sparks, blood, the blast
// (fireball, flash, smoke, sparks, debris, scorch), fence splinters, the falling tree, the
// boogie bomb's rainbow burst and the clap of a throw nobody can pay for. The maps' own
// quality materials are handed to it for the shader switch.

#include "engine/math/Color.h"

class MPFxManager;
class Transform;

namespace MatchEffects {

MPFxManager* Build();

// A firework's shell under `point`, played with it: a white flash, a ball of `colour` stars
// that streak out and droop as they burn down, and a gold glitter that falls after them.
// The podium plays a point's systems with the blast it sets off there.
void Firework(Transform* point, Color colour);

}  // namespace MatchEffects
