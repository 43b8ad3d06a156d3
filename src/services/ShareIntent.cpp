#include "services/ShareIntent.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "online/match/LumoManager.h"
#include "platform/share/ShareSheet.h"

void ShareIntent::Declare(Declarations<ShareIntent>& d) {
    d.Method("ShareText", &ShareIntent::ShareText);
    d.Method("ShareTextInAndroid", &ShareIntent::ShareTextInAndroid);
}

std::string ShareIntent::CurrentRoomName() {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo ? lumo->GetRoomName() : std::string();
}

void ShareIntent::Awake() {
    isFocus = Application::isFocused();
    focusToken_ = Application::focusChanged().Add([this](bool focused) { isFocus = focused; });
}

// Switching the button off ends the wait with it; the button must work when it comes back.
void ShareIntent::OnDisable() { isProcessing = false; }

void ShareIntent::OnDestroy() { Application::focusChanged().Remove(focusToken_); }

void ShareIntent::Start() {
    // Where the button sits in the online menu is the online menu's layout.
    if (Button* b = shareButton.get()) b->onClick.AddListener([this] { ShareText(); });
}

void ShareIntent::ShareText() {
    if (isProcessing) return;
    StartCoroutine(&ShareIntent::ShareTextInAndroid);
}

Sequence ShareIntent::ShareTextInAndroid() {
    const std::string room = CurrentRoomName();
    isProcessing = true;
    ShareRequest share;
    share.action = "send";
    share.type = "text/plain";
    share.subject = kSubject;
    share.text = room;
    share.chooser = true;
    share.chooserTitle = kChooserTitle;
    ShareSheet::Start(share);
    // A phone's share sheet takes the focus and gives it back when done; a desktop's never
    // takes it, and a sheet left open must not lock the button for good.
    const float until = Time::realtimeSinceStartup() + kFocusWaitSeconds;
    co_await WaitUntil([this, until] { return isFocus || Time::realtimeSinceStartup() >= until; });
    isProcessing = false;
}
