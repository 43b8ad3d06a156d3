#include "online/player/MPShooter.h"

void MPShooter::SetEventSounds() {
    // Swapping each gun's shot for the event's sound waits for the networked guns (MPWeapon).
}
