#pragma once

// The world's small features: the cheat words, the zombie-mode lever with its spawn points,
// the sleeping scenery, music boxes that sing, light switches, the night figure, the hidden
// cassette spots with their cassettes, a leaf blower that pushes what its particles meet, and
// the test build's on-screen log.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

class AudioClip;
class GameManager;
class GameObject;
class Interactable;
class JumpScare;
class Text;
class Transform;
class UIManager;
class ssss;

namespace WorldProps {

// Where the lever stands: on the park's corner, a few steps from the first hero.
inline constexpr Vector3 kLeverAt{13.f, 1.15f, -153.f};
inline constexpr float kLeverYaw = 200.f;

// The fifteen cheat words, in id order.
std::vector<std::string> CheatWords();

// The lever box with its handle at rest; shooting it or using it starts the zombie mode.
Interactable* ZombieLever(Vector3 at, float yaw);
// The sleeping hero in bed, in a dim room with its own camera; hidden until the sleep scene.
GameObject* SleepScenery();
// The sung phrases of the music boxes: `count` takes of one voice.
std::vector<std::shared_ptr<AudioClip>> SingingVoices(int voice, int count);
Interactable* MusicBox(Vector3 at, float yaw, int voice);
// A wall switch for `lamp`; its click is its first voice.
Interactable* LightSwitch(Vector3 at, float yaw, GameObject* lamp);
// The night figure, under the night scares `scares`, standing somewhere in `area`.
JumpScare* NightFigure(Transform* scares, Vector4 area);
// A cassette (tagged "Tv", its tape hidden as its first child) and the spot it belongs in.
GameObject* Cassette(Vector3 at);
GameObject* CassetteSpot(Vector3 at);
ssss* LeafBlower(Vector3 at, float yaw);
// The test build's log on the HUD, switched off in a normal build.
Text* BuildConsoleText(UIManager& hud);

// Everything above placed in the world and handed to the director.
void Build(GameManager& gm);
// The night figure under the effects manager's night scares (built after the director).
void BuildNightFigure();

}  // namespace WorldProps
