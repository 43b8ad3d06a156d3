#pragma once

// A death in the match, staged without a network on Noob Town's Main Street, where the
// kill road test fights: Rook shoots Mira_K down with his rifle from 6 m.
// "Kill Preview": a third player's view from 4 m past her: her ragdoll lying where she fell,
// pushed along her heading, the ammunition crate the master dropped turning a metre over
// her, and the kill feed's row naming killer, gun and victim.
// "Killed Preview": Mira_K's own screen: the death camera over Rook's shoulder, looking down
// the street at her ragdoll and the crate, the dead panel naming him and his rifle, and the
// respawn panel counting down.
// She falls a tenth of a second in and lies still about a second later: 90 frames shows her
// down (`korvath --scene "Kill Preview" --screenshot F --frames 90`).

namespace KillPreview {

inline constexpr int kWatchIndex = 69;
inline constexpr const char* kWatchName = "Kill Preview";
inline constexpr int kKilledIndex = 74;
inline constexpr const char* kKilledName = "Killed Preview";

void Register();

}  // namespace KillPreview
