#pragma once

// A fresh engine with an overlay canvas, helpers that build widgets in it, and a finger
// driver that feeds touches the way the window back end does, one frame per step.

#include <map>
#include <string>

#include "engine/core/GameObject.h"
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

    // Fingers: each call is one frame.
    void Down(int id, Vector2 p) { Feed(id, p, true, false); }
    void Move(int id, Vector2 p) { Feed(id, p, false, false); }
    void Up(int id, Vector2 p) { Feed(id, p, false, true); }
    void Hold(int frames = 1) {
        for (int i = 0; i < frames; ++i) Feed(-1, {}, false, false);
    }
    void Tap(Vector2 p) {
        Down(0, p);
        Up(0, p);
    }

    EventSystem& events() { return *EventSystem::current(); }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

private:
    void Feed(int id, Vector2 p, bool pressed, bool released) {
        std::vector<EventSystem::PointerSample> samples;
        if (id >= 0) {
            EventSystem::PointerSample s;
            s.id = id;
            s.position = p;
            s.pressed = pressed;
            s.released = released;
            samples.push_back(s);
            if (released) {
                held_.erase(id);
            } else {
                held_[id] = p;
            }
        }
        for (const auto& [hid, hp] : held_) {
            if (hid == id) continue;
            EventSystem::PointerSample s;
            s.id = hid;
            s.position = hp;
            samples.push_back(s);
        }
        Step();
        events().Process(samples);
    }

    std::map<int, Vector2> held_;
};
