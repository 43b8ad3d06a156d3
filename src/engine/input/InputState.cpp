#include "engine/input/InputState.h"

void InputState::BeginFrame() {
    pending_.clear();
}
