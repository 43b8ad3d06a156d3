#pragma once

// A headless engine with a 1280x720 HUD canvas holding the joystick package's widgets, and
// fingers fed the way the window back end feeds them: each call is one frame, fingers not
// named stay where they are.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/DefaultControls.h"
#include "support/EngineFixture.h"

class ControlsFixture : public EngineFixture {
public:
    void SetUp() override { hud = DefaultControls::CreateCanvas("HUD", {1280.f, 720.f}); }

    void Down(int id, Vector2 p) {
        InputFeed::PointerDown(id, p);
        Step();
    }
    void Move(int id, Vector2 p) {
        InputFeed::PointerMove(id, p);
        Step();
    }
    void Up(int id, Vector2 p) {
        InputFeed::PointerUp(id, p);
        Step();
    }
    void Cancel(int id) {
        InputFeed::PointerCancel(id);
        Step();
    }

    GameObject* hud = nullptr;
};
