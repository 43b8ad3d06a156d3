#pragma once

// The match HUD's respawn panel over the spectating view: the big respawn button at the
// bottom (child 0, its label the countdown "Respawn in 3" … "Respawn Now", greyed and locked
// while counting), the "Spectating: name" line at the top (child 1) under an eye mark, and
// a round button beside the respawn button that steps the death camera to its next view.

class GameObject;
class MPUIManager;

namespace MatchHudRespawn {
// Builds the panel (switched off) on `canvas` and wires it into `ui`.
void Build(GameObject* canvas, MPUIManager& ui);
}  // namespace MatchHudRespawn
