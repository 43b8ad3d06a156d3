#pragma once

// The UI test rig (a fresh headless engine, one overlay canvas, fingers fed one frame per
// call) with its canvas scaling against 1280x720 the way the game's HUD does.

#include "engine/ui/UiFixture.h"

class ControlsFixture : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {1280.f, 720.f};
        canvas->matchWidthOrHeight = 0.5f;
        hud = canvasObject;
    }
    void Cancel(int id) {
        InputFeed::PointerCancel(id);
        Step();
    }

    GameObject* hud = nullptr;
};
