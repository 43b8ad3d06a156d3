#include "content/player/PlayerContent.h"

// The mover's clips, from the game's sound library: four takes of a step on pavement, and
// gravel scuffs for the take-off and the landing.

#include "content/sound/SoundLibrary.h"

namespace PlayerContent {

std::vector<std::shared_ptr<AudioClip>> FootstepClips() {
    std::vector<std::shared_ptr<AudioClip>> steps;
    for (int i = 0; i < 4; ++i) steps.push_back(SoundLibrary::Footstep(SoundRecipes::Surface::Concrete, i));
    return steps;
}

std::shared_ptr<AudioClip> JumpClip() { return SoundLibrary::Footstep(SoundRecipes::Surface::Gravel, 1); }

std::shared_ptr<AudioClip> LandClip() { return SoundLibrary::Footstep(SoundRecipes::Surface::Gravel, 3); }

}  // namespace PlayerContent
