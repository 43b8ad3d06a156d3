#include "content/online/MatchHudParts.h"

namespace MatchHudParts {

void VehicleControls(GameObject*, MPUIManager&) {}

}  // namespace MatchHudParts
