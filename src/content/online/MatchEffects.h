#pragma once

// The match scene's effect bank and its particle systems: hit sparks, blood, the blast
// (fireball, flash, smoke, sparks, debris, scorch), fence splinters, the falling tree, the
// boogie bomb's rainbow burst and the clap of a throw nobody can pay for. The maps' own
// quality materials are handed to it for the shader switch.

class MPFxManager;

namespace MatchEffects {

MPFxManager* Build();

}  // namespace MatchEffects
