#pragma once

// Turns the frame's touches (and the mouse, which is pointer 0) into UI events: the topmost
// raycast target under a pointer gets pointer down; up goes to whatever took the down,
// wherever the finger is let go; click when it is let go over that same object and did not
// drag. A drag starts once the pointer has moved pixelDragThreshold from the press, so a
// jittery tap stays a tap; the drag events go to the first object up from the hit one that
// handles drags (a button inside a scroll view scrolls it). Each pointer is tracked on its
// own, so a held fire button and a stick dragged by another finger work together. Presses
// close in time and place count up clickCount (2 for a double tap).
//
// One per engine context, reached through EventSystem::current(); it runs first thing in
// the frame, right after input, so Update sees this frame's presses and hovering.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

class GameObject;

class EventSystem final : public EngineSystem {
public:
    EventSystem();

    // The context's event system, created on first use.
    static EventSystem* current();

    int pixelDragThreshold = 10;  // pixels a press must travel before it becomes a drag
    // A press within this many unscaled seconds of the last tap's release, and this many
    // pixels of where that tap was pressed, continues its count.
    float multiTapTime = 0.3f;
    float multiTapDistance = 40.f;
    // False ignores pointers (events stop; selection stays).
    bool sendPointerEvents = true;

    // True while the pointer is over a UI raycast target (this frame, including the frame
    // it was let go in). Pointer 0 is the mouse, or the first touch.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    const PointerEventData* GetPointerEventData(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    // Every raycast target under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // One pointer as the input reports it this frame.
    struct PointerSample {
        int id = 0;
        Vector2 position;
        bool pressed = false;    // went down since the last frame
        bool released = false;   // went up since the last frame (may come with pressed)
        bool cancelled = false;  // lost without a release: no click, no drop
        bool down = true;        // false: a hovering mouse
        Vector2 scroll;          // wheel notches this frame, sent to what is under it
    };
    // Runs the events for this frame's pointers; BeginFrame calls it with the input's.
    void Process(const std::vector<PointerSample>& pointers);
    // The frame's touches as samples, and the mouse hovering (pointer 0) while no finger is
    // down and no real touch was ever seen, once the mouse has moved (headless runs have no
    // mouse to hover).
    std::vector<PointerSample> SamplesFromInput();

    void BeginFrame() override;

private:
    struct Tap {
        Vector2 position;
        float releaseTime = 0.f;
        int count = 0;
    };

    void ProcessPointer(const PointerSample& s);
    void ProcessPress(PointerEventData& d, GameObject* over);
    void ProcessRelease(PointerEventData& d, GameObject* over, bool cancelled);
    void ProcessDrag(PointerEventData& d);
    void HandleEnterExit(PointerEventData& d, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);
    void SendUpdateSelected();

    std::map<int, PointerEventData> pointers_;
    std::vector<int> releasedLastFrame_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::optional<Tap> lastTap_;
    bool mouseSeen_ = false;
};
