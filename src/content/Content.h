#pragma once

// The game's content: scenes, templates and tuning, registered in one place.

#include <vector>

#include "engine/app/AppOptions.h"

namespace Content {
// The game's own command-line flags.
const std::vector<GameFlag>& Flags();
// Registers every scene and template, then loads the boot scene.
void Boot(const AppOptions& options);
}
