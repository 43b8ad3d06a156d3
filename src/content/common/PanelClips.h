#pragma once

// The clips both HUDs switch their screens with: a panel held shown or hidden by its object's
// active flag and its group's alpha, and a layer that shows a panel while a bool is true.

#include <memory>
#include <string>

class AnimationClip;
class AnimatorController;

namespace PanelClips {

// A panel held shown or hidden: its object's active flag and its group's alpha, faded in
// over `fade` seconds when shown.
std::shared_ptr<AnimationClip> Panel(const std::string& name, const char* path, bool shown, float fade = 0.2f);

// A screen switched by a bool: hidden by default, shown while the bool is true.
void BoolScreen(AnimatorController& c, const char* layer, const char* param, const char* path);

}  // namespace PanelClips
