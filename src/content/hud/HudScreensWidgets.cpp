#include "content/hud/HudScreensWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

void HeroPickerBacking::LateUpdate() {
    const UIManager* u = ui.get();
    GameObject* b = backing.get();
    if (!u || !b) return;
    if (b->activeSelf() != u->showingChars) b->SetActive(u->showingChars);
}

void PhoneClock::LateUpdate() {
    const UIManager* u = ui.get();
    const Text* from = u ? u->dateTxt.get() : nullptr;
    Text* to = clock.get();
    if (from && to && to->text != from->text) to->text = from->text;
}
