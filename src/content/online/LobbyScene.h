#pragma once

// Scene 10, the online menu: a night-lit showroom with the player's character on a
// turntable, the prize chest and a fan of light rays behind the menu's panels (nickname,
// map, mode, play, private rooms, loadout, customisation, chest), the windows of the
// connection, the ping and the region, around MPMenuUI, TreeOptimizer and RegionManager.
//
//   "Online Menu": Animator (the panels), AudioSource, MPMenuUI, TreeOptimizer, RegionManager
//     0 "Lobby" (canvas; off while the loadout or the chest view covers the stage)
//         "Basic" (the basic panel; "Private Options" in it), "Customise Panel"
//     1 "Chest View" → "Chest Panel"   2 "Loadout Canvas" → "Loadout Panel"
//     3 "Lobby Windows": ping, region, join progress, disconnect, error, server loading
//     "Character Customiser" (canvas, CharacterCustomiser): the customisation card
//   "Menu Camera" (myCamera) → "Camera Sway" (Camera); "Viewpoints" 0-5
//   "Turntable" → "Turntable Grip" (layer "Vrel"), "Vrel" (leVrel) → "Lobby Vrel"
//   "Chest" (its collider), "Rays", "Showroom"

namespace LobbyScene {
inline constexpr int kBuildIndex = 10;
inline constexpr const char* kName = "OnlineMenu";

// Stagings of the lobby for pictures: the loadout open with a rental counting down, and
// the private-match options open.
inline constexpr int kLoadoutPreviewIndex = 83;
inline constexpr const char* kLoadoutPreviewName = "LobbyLoadoutPreview";
inline constexpr int kPrivatePreviewIndex = 89;
inline constexpr const char* kPrivatePreviewName = "LobbyPrivatePreview";
// The chest view with a prize just won.
inline constexpr int kChestPreviewIndex = 76;
inline constexpr const char* kChestPreviewName = "LobbyChestPreview";

// The lobby and its two stagings.
void Register();
}  // namespace LobbyScene
