#pragma once

// The game's content: scenes, templates and tuning, registered in one place.
namespace Content {
// Registers every scene and template, then loads the boot scene.
void Boot();
}
