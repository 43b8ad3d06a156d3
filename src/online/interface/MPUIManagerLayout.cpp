// The control-layout editor: the on-foot touch controls are dragged about while it is open,
// saved to the preference store ("b" + i + "x", "b" + i + "y", "CustomLayout" 1), and the
// saved layout is applied each time the match scene starts.

#include <algorithm>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/MoveRect.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/joystick/OnScreenButton.h"

namespace {
constexpr int kButtonHandlerControl = 2;  // the jump button carries the stick package's button
constexpr const char* kCustomLayout = "CustomLayout";

std::string Key(int i, char axis) { return "b" + std::to_string(i) + axis; }
}  // namespace

int MPUIManager::LayoutCount() const {
    const int n = static_cast<int>(movableControls.size());
    if (n > kLayoutSlots) {
        // Only six positions are stored; the rest keep the scene's places.
        Debug::LogErrorF("MPUIManager: ", n, " movable controls, the layout keeps the first ", kLayoutSlots);
    }
    return std::min(n, kLayoutSlots);
}

void MPUIManager::EnableControlCustomisation(bool enable) {
    settingIsOpen = enable;
    ResumeGame();
    if (GameObject* controls = FPSControls.get()) {
        Transform* t = controls->transform();
        if (t->childCount() > 1 && t->GetChild(1)->childCount() > 0) {
            t->GetChild(1)->GetChild(0)->gameObject()->SetActive(enable);
        }
    }
    for (std::size_t i = 0; i < movableControls.size(); ++i) {
        RectTransform* rt = movableControls[i].get();
        if (!rt) continue;
        if (MoveRect* m = rt->gameObject()->GetComponent<MoveRect>()) m->SetEnabled(enable);
        if (static_cast<int>(i) == kButtonHandlerControl) {
            // Dragging the jump button must not jump.
            if (OnScreenButton* b = rt->gameObject()->GetComponent<OnScreenButton>()) b->SetEnabled(!enable);
        }
    }
    // Closing while dead opens the respawn panel held back meanwhile, with a fresh countdown.
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    if (!enable && me && !me->IsAlive) ShowRespawnMenu();
}

void MPUIManager::SaveControlsLayout() {
    const int n = LayoutCount();
    for (int i = 0; i < n; ++i) {
        const RectTransform* rt = movableControls[static_cast<std::size_t>(i)].get();
        if (!rt) continue;
        const Vector2 p = rt->anchoredPosition();
        myControlsPositions[static_cast<std::size_t>(i)] = p;
        PlayerPrefs::SetFloat(Key(i, 'x'), p.x);
        PlayerPrefs::SetFloat(Key(i, 'y'), p.y);
    }
    PlayerPrefs::SetInt(kCustomLayout, 1);
}

void MPUIManager::ResetControls() { LoadMyLayout(); }

void MPUIManager::LoadDefaultLayout() {
    const std::size_t n = std::min(movableControls.size(), controlsDefaultPositions.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (RectTransform* rt = movableControls[i].get()) rt->SetAnchoredPosition(controlsDefaultPositions[i]);
    }
}

void MPUIManager::LoadMyLayout() {
    if (PlayerPrefs::GetInt(kCustomLayout, 0) != 1) {
        LoadDefaultLayout();
        return;
    }
    const int n = LayoutCount();
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        RectTransform* rt = movableControls[at].get();
        // A missing key falls back to that control's default, coordinate by coordinate.
        const Vector2 def = at < controlsDefaultPositions.size() ? controlsDefaultPositions[at]
                            : rt                                 ? rt->anchoredPosition()
                                                                 : Vector2{};
        const Vector2 p{PlayerPrefs::GetFloat(Key(i, 'x'), def.x), PlayerPrefs::GetFloat(Key(i, 'y'), def.y)};
        myControlsPositions[at] = p;
        if (rt) rt->SetAnchoredPosition(p);
    }
}

void MPUIManager::SetPos() {
    controlsDefaultPositions.resize(std::max(controlsDefaultPositions.size(), movableControls.size()));
    for (std::size_t i = 0; i < movableControls.size(); ++i) {
        if (const RectTransform* rt = movableControls[i].get()) controlsDefaultPositions[i] = rt->anchoredPosition();
    }
}
