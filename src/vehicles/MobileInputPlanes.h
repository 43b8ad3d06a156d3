#pragma once

// An on-screen gamepad for flying: a square pad whose thumb follows the finger, giving a
// stick vector of about -1..1 per axis at the pad's edges (times the sensitivity; y grows
// downward, as the pad's coordinates do). Not a scene component: its owner builds it, calls
// UpdateGamePad once a frame before reading it, and DrawGamePad to show it on a canvas.
//
// Pad coordinates are screen pixels from the top-left corner (a touch at (x, y) from the
// bottom-left is at (x, screen height - y)).

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class GameObject;
class Image;
class Sprite;

class MobileInputPlanes {
public:
    static constexpr float kDefaultThumbSize = 0.3f;

    bool isMovingGamepad = false;  // a finger is on the pad
    float gamePadSize = 0.f;       // pad side, share of the screen height
    Vector2 gamePadPosition;       // pad corner, shares of the screen width and height
    float gamePadThumbSize = kDefaultThumbSize;  // thumb side, share of the pad side
    std::shared_ptr<Sprite> gamePadTexture;
    std::shared_ptr<Sprite> gamePadThumbTexture;
    float actualGamePadSize = 0.f;  // pixels on this screen
    Vector2 actualGamePadPosition;  // pixels on this screen
    float sensitivityFactor = 1.f;
    int fingerId = 0;               // the finger that moves the pad

    MobileInputPlanes(float x, float y, float size, float sens, std::shared_ptr<Sprite> gamepad,
                      std::shared_ptr<Sprite> thumb);

    void UpdateGamePad();
    Vector2 GetGamepadVector() const;
    // Shows the pad filling its rectangle and, while a finger is on it, the thumb centred on
    // the pointer, as two images under `layer` (made at the first call) on a screen canvas.
    void DrawGamePad(GameObject* layer);

    // The pointer in pad coordinates: the first touch where there are real touches ((0, 0)
    // with none), else the mouse.
    static Vector2 GetMousePosition();
    // Some touch began this frame inside `rect`.
    bool GetTouchDown(Rect rect) const;
    // The touch with `fingerId` is inside `rect`.
    bool GetTouch(Rect rect) const;

    Rect padRect() const { return Rect(actualGamePadPosition.x, actualGamePadPosition.y, actualGamePadSize, actualGamePadSize); }

    // A bottom-left screen position in pad coordinates.
    static Vector2 ToPad(Vector2 screen);

private:
    Ref<Image> pad_;
    Ref<Image> thumb_;
};
