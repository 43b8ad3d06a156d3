#pragma once

// The match scene's sound bank object: MPAudioManager with the online clips, its own 2D
// one-shot source and the drift, dance, last-minute music and day ambience sources.

class MPAudioManager;

namespace MatchSounds {

// Builds the bank into the scene being built.
MPAudioManager* Build();

}  // namespace MatchSounds
