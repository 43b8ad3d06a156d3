#pragma once

// The online match's networked templates, registered once per run.

namespace OnlineTemplates {

// "LUMO_PLAYER_MANAGER": the room coordinator; "MP_Player_Controller": the networked player;
// "Rocket": the launcher's networked rocket; "0_MP Grenade" and "1_MP Boogie Bomb": the thrown
// explosives; "Ammo Pick Up": the ammunition pick-up.
void Register();

}  // namespace OnlineTemplates
