#pragma once

// The world scene's effects and sound: the effects manager with its shared particle
// systems, the day-and-night animator, the stars and the ambient helicopter, and the sound
// bank. The world's builder calls Build once, after its sky and sun exist.

#include <memory>

class AnimatorController;
class AudioManager;
class FxManager;
class Material;

namespace WorldEffects {

constexpr float kDayLength = 1440.f;  // real seconds per game day: one game hour a minute

// The hour the world starts at (0..24); below 0 the game's own 9:00. Set by --time-of-day.
inline float startHour = -1.f;

struct Built {
    FxManager* fx = nullptr;
    AudioManager* bank = nullptr;
    // Materials that take the day's tints: the world's foliage, sprites and eyes use them.
    std::shared_ptr<Material> treeMat, spriteMat, eyeMat;
};

Built Build();

// The "DayNight" graph: layer 0 the day, layer 1 the lightning flash (trigger "t").
std::shared_ptr<AnimatorController> DayNightController();

}  // namespace WorldEffects
