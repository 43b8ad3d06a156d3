#pragma once

// Small helpers of the HUD's screens that follow the HUD's state: the hero picker's backing
// (up while the hero selection is open) and the phone's status-bar clock.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class Button;
class GameObject;
class Image;
class Text;
class UIManager;

// On the HUD's root: shows `backing` exactly while the HUD's hero selection is open.
class HeroPickerBacking final : public Behaviour {
public:
    Ref<UIManager> ui;
    Ref<GameObject> backing;

protected:
    void LateUpdate() override;
};

// On a hero button's face: while its button is switched off (a hero not won yet) the face
// shows a padlock, a grey ring and a dimmed portrait; once the button is on, the hero's own
// ring colour and a full portrait.
class HeroLock final : public Behaviour {
public:
    Ref<Button> button;
    Ref<Image> ring, portrait;
    Ref<GameObject> padlock;
    Color heroRing = Color::white;

    void Apply();

protected:
    void LateUpdate() override { Apply(); }
};

// On the phone: its status bar reads the HUD's clock, which the phone writes when it opens.
class PhoneClock final : public Behaviour {
public:
    Ref<UIManager> ui;
    Ref<Text> clock;

protected:
    void LateUpdate() override;
};
