#include "content/online/MatchHudParts.h"

namespace MatchHudParts {

void Chat(GameObject*, MPUIManager&) {}

}  // namespace MatchHudParts
