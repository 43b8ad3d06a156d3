/*
 * Mirrors state owned elsewhere in the HUD's pictures during LateUpdate, so changes made in the
 * same frame's Update calls already show. A lost reference skips what depends on it.
 */
#include "content/hud/HudScreensWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

void HeroPickerBacking::LateUpdate() {
    const UIManager* u = ui.get();
    GameObject* b = backing.get();
    if (!u || !b) return;
    if (b->activeSelf() != u->showingChars) b->SetActive(u->showingChars);
}

void HeroLock::Apply() {
    const Button* b = button.get();
    if (!b) return;
    // A button switched off for whatever reason reads as locked.
    const bool locked = !b->enabled();
    if (GameObject* p = padlock.get(); p && p->activeSelf() != locked) p->SetActive(locked);
    if (Image* r = ring.get()) r->SetColor(locked ? Color(0.5f, 0.52f, 0.58f, 1.f) : heroRing);
    if (Image* face = portrait.get()) face->SetColor(locked ? Color(0.55f, 0.6f, 0.68f, 0.55f) : Color(0.80f, 0.86f, 0.96f, 1.f));
}

void PhoneClock::LateUpdate() {
    const UIManager* u = ui.get();
    const Text* from = u ? u->dateTxt.get() : nullptr;
    Text* to = clock.get();
    // Compared first, so an unchanged clock is not set again.
    if (from && to && to->text() != from->text()) to->SetText(from->text());
}
