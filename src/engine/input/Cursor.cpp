/*
 * Keeps the lock mode and visibility the game last asked for, one pair per engine context,
 * starting unlocked and visible; nothing here touches the window.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Engine.h"

namespace {

struct CursorState {
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

ContextLocal<CursorState> state;

}  // namespace

CursorLockMode Cursor::lockState() { return state->lockState; }
void Cursor::SetLockState(CursorLockMode mode) { state->lockState = mode; }
bool Cursor::visible() { return state->visible; }
void Cursor::SetVisible(bool visible) { state->visible = visible; }
