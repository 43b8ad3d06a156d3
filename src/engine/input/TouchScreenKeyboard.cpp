#include "engine/input/TouchScreenKeyboard.h"

#include "engine/core/Engine.h"

namespace {

struct KeyboardState {
    TouchScreenKeyboard::Platform platform;
    bool open = false;
    TouchScreenKeyboard::Type type = TouchScreenKeyboard::Type::Default;
};

ContextLocal<KeyboardState> gKeyboard;

void Show(KeyboardState& k, bool show) {
    // Only a real screen keyboard is told: on a desktop the back end keeps its text input
    // on all the time, and stopping it would lose the keys other code reads.
    if (TouchScreenKeyboard::isSupported() && k.platform.setVisible) k.platform.setVisible(show);
}

}  // namespace

void TouchScreenKeyboard::SetPlatform(Platform platform) {
    gKeyboard->platform = std::move(platform);
}

bool TouchScreenKeyboard::isSupported() {
    const KeyboardState& k = gKeyboard;
    return k.platform.supported && k.platform.supported();
}

bool TouchScreenKeyboard::visible() { return gKeyboard->open; }

TouchScreenKeyboard::Type TouchScreenKeyboard::type() { return gKeyboard->type; }

void TouchScreenKeyboard::Open(Type type) {
    KeyboardState& k = gKeyboard;
    k.type = type;
    if (k.open) return;
    k.open = true;
    Show(k, true);
}

void TouchScreenKeyboard::Hide() {
    KeyboardState& k = gKeyboard;
    if (!k.open) return;
    k.open = false;
    Show(k, false);
}
