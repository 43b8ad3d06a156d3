#pragma once

// The main menu until the full one exists: it ends the loading screen when it arrives,
// starts the adverts at the first menu of a run (the top banner on later ones, hidden again
// by the play button), starts single-player from its play button and connects to the online
// service from its online button, showing the connection's progress and failure in its
// status line. With autoStart (the --start-world flag) it presses the play button itself.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class Button;
class Text;

class PlainMenu final : public Behaviour {
public:
    static inline ContextLocal<bool> autoStart;

    Ref<Button> playButton;
    Ref<Button> onlineButton;
    Ref<Text> connectionTxt;
    int dots = 0;

    void Play();
    void Online();
    // Called by the connection client while it connects and when the connection fails.
    void ShowConnectionProgress();
    void FailedToConnect();
    void AnimateConnectingText();
    void HideConnection();

    static void Declare(Declarations<PlainMenu>& d);

protected:
    void Awake() override;
    void Start() override;

private:
    void StartAdverts();
};
