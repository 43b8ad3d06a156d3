#include "content/player/PlayerContent.h"

// The mover's clips, taken from the game's sound library.

#if __has_include("content/sound/SoundLibrary.h")
#include "content/sound/SoundLibrary.h"
#define KORVATH_HAS_SOUND_LIBRARY 1
#endif

namespace PlayerContent {

std::vector<std::shared_ptr<AudioClip>> FootstepClips() {
    std::vector<std::shared_ptr<AudioClip>> steps;
#ifdef KORVATH_HAS_SOUND_LIBRARY
    for (int i = 0; i < 4; ++i) steps.push_back(SoundLibrary::Footstep(SoundRecipes::Surface::Concrete, i));
#endif
    return steps;
}

std::shared_ptr<AudioClip> JumpClip() {
#ifdef KORVATH_HAS_SOUND_LIBRARY
    return SoundLibrary::Footstep(SoundRecipes::Surface::Gravel, 1);
#else
    return nullptr;
#endif
}

std::shared_ptr<AudioClip> LandClip() {
#ifdef KORVATH_HAS_SOUND_LIBRARY
    return SoundLibrary::Footstep(SoundRecipes::Surface::Gravel, 3);
#else
    return nullptr;
#endif
}

}  // namespace PlayerContent
