#pragma once

// The input of one engine context: events fed since the last frame wait here and are
// turned into this frame's touches, keys, buttons, axes and sensor readings at BeginFrame.
// Reached through Engine::Service<InputState>(); the Input class reads it.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"

class InputState final : public EngineSystem {
public:
    // Input comes first in the frame, before any other system.
    InputState() : EngineSystem(-1000) {}

    void Push(InputEvent e) { pending_.push_back(std::move(e)); }

    void BeginFrame() override;

private:
    std::vector<InputEvent> pending_;
};
