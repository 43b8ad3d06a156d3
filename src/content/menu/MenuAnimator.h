#pragma once

// The main menu's animator graph: the bools "showConsent" and "ShowSettings" show the
// consent dialog and the settings screen (MenuCanvas::kConsent, kSettings), each fading in
// with its card rising into place, and fading out before it switches off.

#include <memory>

class AnimatorController;

namespace MenuAnimator {
std::shared_ptr<AnimatorController> Create();
}  // namespace MenuAnimator
