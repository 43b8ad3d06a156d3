#pragma once

// The loading screen's pictures and music, drawn and synthesised at boot: three city
// backgrounds (dusk, night, harbour), three character pictures (the two heroes and the
// car), the spinner and the loop of music.

#include <memory>

class AudioClip;
class Texture2D;

namespace LoadingArt {
constexpr int kBackgrounds = 3;
constexpr int kCharacters = 3;

std::shared_ptr<Texture2D> Background(int which);  // 640 x 360
std::shared_ptr<Texture2D> Character(int which);   // 320 x 440, transparent around the figure
std::shared_ptr<Texture2D> Spinner();              // 96 x 96 arc
std::shared_ptr<AudioClip> Music();                // a few seconds that loop
}  // namespace LoadingArt
