#pragma once

// Every synthesised sound of the game by name, each made the first time it is played or
// preloaded (AudioClip::LoadAudioData) and shared by every scene and engine context for the
// run. Takes of one sound are numbered: "scream_1", "scream_2", ... and Group("scream")
// returns them in order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/SoundRecipes.h"

class AudioClip;

namespace SoundLibrary {

// How a sound is used, which sets what it must be like: a one-shot starts at once and dies
// away; a swell (a fly-by, a wail) rises from quiet and dies away; a loop sounds all the way
// round and meets itself at the seam.
enum class Use { OneShot, Swell, Loop };

struct Entry {
    std::string name;
    Use use;
    float minSeconds, maxSeconds;  // the length its use needs
    std::shared_ptr<AudioClip> clip;
};

const std::vector<Entry>& All();
// Null, with an error, for a name the library does not have.
std::shared_ptr<AudioClip> Get(std::string_view name);
std::vector<std::shared_ptr<AudioClip>> Group(std::string_view prefix);

std::shared_ptr<AudioClip> Gunshot(SoundRecipes::GunKind kind);
std::shared_ptr<AudioClip> EngineLoop(SoundRecipes::EngineKind kind);
std::shared_ptr<AudioClip> Footstep(SoundRecipes::Surface surface, int variant);  // variant 0..3

}  // namespace SoundLibrary
