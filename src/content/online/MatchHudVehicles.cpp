// The match HUD's vehicle control sets are the city's: the car's pedals, steering, nitro with
// its bar, hop, fire, drift, stunt mode, camera, look back, hover lever and reset; the
// helicopter's two sticks and its fire, gun and rocket buttons; the plane's stick, throttle,
// rudder and fire. The vehicle entry shows and hides them.

#include <initializer_list>

#include "content/hud/HudCarPanel.h"
#include "content/hud/HudHeliPanel.h"
#include "content/hud/HudPlanePanel.h"
#include "content/online/MatchHudParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "interface/MobileInput.h"
#include "online/interface/MPUIManager.h"

namespace MatchHudParts {
namespace {

// Moves the widgets at `paths` under `set` by `by` canvas units.
void Nudge(GameObject* set, std::initializer_list<const char*> paths, Vector2 by) {
    for (const char* path : paths) {
        Transform* t = set ? set->transform()->Find(path) : nullptr;
        if (RectTransform* rt = t ? t->GetComponent<RectTransform>() : nullptr) {
            rt->SetAnchoredPosition(rt->anchoredPosition() + by);
        }
    }
}

// The match keeps its health card at the bottom centre and its clock at the top centre,
// where the city's panels have room: the dial, the stunt texts (clear of the clock and the
// team scores), the flight readout and the rudder's caption step aside, and the plane's own health bar (the match has no readout for it) goes.
void FitAroundTheMatchCards(MPUIManager& ui) {
    Nudge(ui.CarControls.get(), {"Speedometer", "Nitro", "Nitro Icon"}, {-32.f, 0.f});
    Nudge(ui.CarControls.get(), {"Stunt Name", "Stunt Score"}, {0.f, -46.f});
    Nudge(ui.HeliControls.get(), {"Flight/Flight Readout"}, {0.f, -14.f});
    Nudge(ui.planeControls.get(), {"Rudder Caption"}, {-230.f, -36.f});
    GameObject* plane = ui.planeControls.get();
    if (Transform* bar = plane ? plane->transform()->Find("Plane Health Case") : nullptr) {
        Object::DestroyImmediate(bar->gameObject());
    }
}

}  // namespace

void VehicleControls(GameObject* canvas, MPUIManager& ui) {
    // The pedal values sit beside the HUD, where the driven car's input bridge finds them.
    MobileInput* pedals = canvas->GetComponent<MobileInput>();
    if (!pedals) pedals = canvas->AddComponent<MobileInput>();
    HudCarPanel::Build(canvas, ui, *pedals);
    HudHeliPanel::Build(canvas, ui);
    HudPlanePanel::Build(canvas, ui);
    FitAroundTheMatchCards(ui);
    // Each set fades with the HUD's screens as the foot controls do.
    for (const Ref<GameObject>& set : {ui.CarControls, ui.HeliControls, ui.planeControls}) {
        if (GameObject* g = set.get(); g && !g->GetComponent<CanvasGroup>()) g->AddComponent<CanvasGroup>();
    }
}

}  // namespace MatchHudParts
