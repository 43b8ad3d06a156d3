/*
 * Start writes one log line and touches no menu state.
 */
#include "content/menu/MenuArrival.h"

#include "engine/app/Debug.h"

void MenuArrival::Start() { Debug::Log("Main menu ready"); }
