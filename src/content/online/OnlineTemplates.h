#pragma once

// The online match's networked templates, registered once per run.

namespace OnlineTemplates {

// "LUMO_PLAYER_MANAGER": the room coordinator.
void Register();

}  // namespace OnlineTemplates
