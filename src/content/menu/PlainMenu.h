#pragma once

// The main menu until the full one exists: it ends the loading screen when it arrives and
// starts single-player from its play button. With autoStart (the --start-world flag) it
// presses the button itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class Button;

class PlainMenu final : public Behaviour {
public:
    static inline ContextLocal<bool> autoStart;

    Ref<Button> playButton;

    void Play();

protected:
    void Start() override;
};
