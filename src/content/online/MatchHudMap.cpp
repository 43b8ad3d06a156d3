#include "content/online/MatchHudParts.h"

namespace MatchHudParts {

void FullMap(GameObject*, MPUIManager&) {}

}  // namespace MatchHudParts
