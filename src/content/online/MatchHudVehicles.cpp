// The match HUD's vehicle control sets are the city's: the car's pedals, steering, nitro with
// its bar, hop, fire, drift, stunt mode, camera, look back, hover lever and reset; the
// helicopter's two sticks and its fire, gun and rocket buttons; the plane's stick, throttle,
// rudder and fire. The vehicle entry shows and hides them.

#include "content/hud/HudCarPanel.h"
#include "content/hud/HudHeliPanel.h"
#include "content/hud/HudPlanePanel.h"
#include "content/online/MatchHudParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "interface/MobileInput.h"
#include "online/interface/MPUIManager.h"

namespace MatchHudParts {

void VehicleControls(GameObject* canvas, MPUIManager& ui) {
    // The pedal values sit beside the HUD, where the driven car's input bridge finds them.
    MobileInput* pedals = canvas->GetComponent<MobileInput>();
    if (!pedals) pedals = canvas->AddComponent<MobileInput>();
    HudCarPanel::Build(canvas, ui, *pedals);
    HudHeliPanel::Build(canvas, ui);
    HudPlanePanel::Build(canvas, ui);
    // Each set fades with the HUD's screens as the foot controls do.
    for (const Ref<GameObject>& set : {ui.CarControls, ui.HeliControls, ui.planeControls}) {
        if (GameObject* g = set.get(); g && !g->GetComponent<CanvasGroup>()) g->AddComponent<CanvasGroup>();
    }
}

}  // namespace MatchHudParts
