#pragma once

// A fresh engine with an overlay canvas, helpers that build widgets in it, and a finger
// driver that feeds touches the way the window back end does, one frame per step.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

class UiFixture : public EngineFixture {
public:
    void SetUp() override {
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // A child rectangle of `parent` (the canvas by default) with an Image on it.
    Image* MakeImage(const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                     Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = MakeRect(name, anchor, pivot, pos, size, parent);
        return go->AddComponent<Image>();
    }
    GameObject* MakeRect(const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                         Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvasObject)->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }

    // Fingers, fed to the input the way the window back end feeds them: each call is one
    // frame, and fingers not named stay where they are.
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
    void Hold(int frames = 1) { Step(frames); }
    void Tap(Vector2 p) {
        Down(0, p);
        Up(0, p);
    }

    EventSystem& events() { return *EventSystem::current(); }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};
