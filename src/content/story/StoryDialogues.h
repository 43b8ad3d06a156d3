#pragma once

// What Kiril says at each story step and what the mission status reads at each goal: the
// giver's nine conversations (by his step, 0 to 8) and the goal texts (by goal, 0 to 12).

#include <string>
#include <vector>

#include "activities/Dialogue.h"

namespace StoryDialogues {

inline constexpr int kSteps = 9;
inline constexpr int kGoals = 13;

// One conversation per story step.
std::vector<Dialogue> Conversations();
// One line per goal number.
std::vector<std::string> Goals();

// The intro's captions, in the order its shots play.
std::vector<std::string> IntroCaptions();

}  // namespace StoryDialogues
