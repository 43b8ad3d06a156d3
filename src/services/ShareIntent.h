#pragma once

// The button that shares the current online room's name (a private room's code) as plain
// text through a chooser. A share counts as under way until the game has the focus back,
// or at most kFocusWaitSeconds: a desktop share never takes the focus away.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class Button;

class ShareIntent final : public Behaviour {
public:
    static constexpr float kFocusWaitSeconds = 3.f;  // real seconds
    static constexpr const char* kSubject = "Join my room in Korvath: \n";
    static constexpr const char* kChooserTitle = "Share your high score";

    Ref<Button> shareButton;
    bool isFocus = true;         // the game has the input focus
    bool isProcessing = false;   // a share is under way

    void ShareText();

    // The current online room's name (a private room's code); empty outside a room.
    static std::string CurrentRoomName();

    static void Declare(Declarations<ShareIntent>& d);  // "ShareText"

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Sequence ShareTextInAndroid();

    std::uint64_t focusToken_ = 0;
};
