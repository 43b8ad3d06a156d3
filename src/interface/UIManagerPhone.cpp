#include "interface/UIManager.h"

// The phone's camera app on the HUD: while it is open the selfie panel stands in for the
// on-foot controls, the map and the rest of the HUD.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

// Hides the widget's holder. A widget hung straight on the canvas that also carries the
// selfie panel is hidden itself: hiding its holder would take the selfie panel with it.
void ShowHolderOf(const Ref<GameObject>& child, const Ref<GameObject>& selfiePanel, bool show) {
    GameObject* c = child.get();
    if (!c) return;
    Transform* holder = c->transform()->parent();
    const GameObject* panel = selfiePanel.get();
    if (holder && panel && panel->transform()->IsChildOf(holder)) holder = nullptr;
    (holder ? holder->gameObject() : c)->SetActive(show);
}

}  // namespace

void UIManager::EnableSelfieUI(bool on) {
    ShowHolderOf(FPSControls, selfieUi, !on);
    ShowHolderOf(Map, selfieUi, !on);
    if (GameObject* h = Hud.get()) h->SetActive(!on);
    if (GameObject* panel = selfieUi.get()) panel->SetActive(on);
}
