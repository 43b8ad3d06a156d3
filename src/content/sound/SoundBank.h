#pragma once

// The world's sound bank object: the AudioManager with every shared clip and clip group, its
// own 2D source, the day and night ambience loops and the music sources, all routed through
// the effects mixer whose "MyPitch" slow motion turns down.

#include <memory>

class AudioManager;
class AudioMixer;

namespace SoundBank {

struct Built {
    AudioManager* bank = nullptr;
    std::shared_ptr<AudioMixer> mixer;  // exposes "MyPitch" (pitch) and "FxVol" (volume, dB)
};

// Builds the bank into the scene being built.
Built Build();

}  // namespace SoundBank
