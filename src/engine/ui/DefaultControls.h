#pragma once

// Builds ready-made widgets out of the parts (rectangles, images, texts) the way content
// wants them most of the time: rounded panels from the shape sprites, DejaVu labels, and the
// child structure Slider, Toggle, InputField and ScrollRect need. Every call returns the
// widget with a centred rectangle of a sensible size; place it with Place().
//
//   GameObject* hud = DefaultControls::CreateCanvas("HUD", {1280, 720});
//   Button* fire = DefaultControls::CreateButton(hud, "Fire", "FIRE");
//   DefaultControls::Place(fire->gameObject(), {1, 0}, {1, 0}, {-40, 40}, {140, 140});

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;

class DefaultControls {
public:
    // Panel and control colours: dark glass with white text.
    static constexpr Color kPanelColor{0.05f, 0.07f, 0.11f, 0.62f};
    static constexpr Color kControlColor{0.16f, 0.19f, 0.26f, 0.92f};
    static constexpr Color kAccentColor{1.f, 0.76f, 0.18f, 1.f};
    static constexpr Color kTextColor{1.f, 1.f, 1.f, 1.f};

    // An overlay canvas that scales with the screen against `referenceResolution`, matching
    // width and height halfway.
    static GameObject* CreateCanvas(const std::string& name, Vector2 referenceResolution);
    // An empty rectangle under `parent`.
    static GameObject* CreateUIObject(const std::string& name, GameObject* parent);
    // Sets a rectangle's anchors (both at `anchor`), pivot, position and size.
    static RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 position,
                                Vector2 size);
    // Stretches a rectangle over its parent, inset by `inset` on every side.
    static RectTransform* Fill(GameObject* go, float inset = 0.f);

    // A rounded panel (radius in canvas units; 0 for square corners).
    static Image* CreatePanel(GameObject* parent, const std::string& name,
                              Color color = kPanelColor, float radius = 14.f);
    static Image* CreateImage(GameObject* parent, const std::string& name, Color color = Color::white);
    static Text* CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            int fontSize = 22, Color color = kTextColor,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // A rounded button with a centred bold label (no label when `label` is empty).
    static Button* CreateButton(GameObject* parent, const std::string& name,
                                const std::string& label, Color color = kControlColor,
                                float radius = 14.f);
    // A horizontal slider: a rounded track, an accent fill and a round handle.
    static Slider* CreateSlider(GameObject* parent, const std::string& name,
                                Color fill = kAccentColor);
    static Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label);
    static InputField* CreateInputField(GameObject* parent, const std::string& name,
                                        const std::string& placeholder);
    // A vertical scroll view; its content (a rectangle hanging from the top) is the first
    // child of its viewport, and stacks what is put in it.
    static ScrollRect* CreateScrollView(GameObject* parent, const std::string& name);
};
