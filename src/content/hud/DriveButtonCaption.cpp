/*
 * Keeps the drive button's caption and place in step with the director's InTheCar. The caption is
 * set in Update; the dock works in LateUpdate, choosing a slot for the current vehicle. It saves
 * the button's layout when it enters a slot and restores it when no slot applies, with docked_
 * making each move happen once.
 */
#include "content/hud/DriveButtonCaption.h"

#include "content/hud/EitherHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void DriveButtonCaption::Update() {
    Text* t = caption.get();
    if (!t) return;
    EitherHud::OnDirector([t](const auto& gm) {
        const char* want = gm.InTheCar ? "EXIT" : "ENTER";
        // Writes only when the words differ, not every frame.
        if (t->text() != want) t->SetText(want);
    });
}

void DriveButtonDock::LateUpdate() {
    GameObject* button = nullptr;
    EitherHud::OnHud([&button](const auto& ui) { button = ui.driveButton.get(); });
    RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    Transform* t = button->transform();
    // Stays null on foot, and also in a vehicle whose slot is not set; both mean undocked.
    Transform* dockAt = nullptr;
    EitherHud::OnDirector([&](const auto& gm) {
        if (gm.InTheCar && gm.carToDrive) dockAt = slot.get();
        else if (gm.InTheCar && gm.heliToDrive) dockAt = heliSlot.get();
        else if (gm.InTheCar && gm.planeToDrive) dockAt = planeSlot.get();
    });
    const bool inCar = dockAt != nullptr;
    // The home layout is read first, before SetParent and the new anchors overwrite it.
    if (inCar && !docked_) {
        home_ = t->parent();
        homeIndex_ = t->GetSiblingIndex();
        homeAnchorMin_ = rect->anchorMin();
        homeAnchorMax_ = rect->anchorMax();
        homePivot_ = rect->pivot();
        homePosition_ = rect->anchoredPosition();
        homeSize_ = rect->sizeDelta();
        // Over a button with a caption of its own (the plane's exit) only one caption shows.
        if (Transform* own = dockAt->Find("Label"); own && own->gameObject()->activeSelf()) {
            own->gameObject()->SetActive(false);
            covered_ = own->gameObject();
        }
        t->SetParent(dockAt, false);
        // Full-stretch anchors with zero offset and size make the button fill the slot.
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({});
        rect->SetSizeDelta({});
        docked_ = true;
    } else if (!inCar && docked_) {
        if (GameObject* own = covered_.get()) own->SetActive(true);
        covered_ = {};
        // Back among the context buttons where it was, whichever the next door is.
        if (Transform* home = home_.get()) {
            t->SetParent(home, false);
            // The index counts among the new parent's children, so the parent is set first.
            t->SetSiblingIndex(homeIndex_);
        }
        rect->SetAnchors(homeAnchorMin_, homeAnchorMax_);
        rect->SetPivot(homePivot_);
        rect->SetAnchoredPosition(homePosition_);
        rect->SetSizeDelta(homeSize_);
        docked_ = false;
    }
}
