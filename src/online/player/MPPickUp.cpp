#include "online/player/MPPickUp.h"

void MPPickUp::Declare(Declarations<MPPickUp>& d) { d.Method("Die", &MPPickUp::Die); }

void MPPickUp::Start() {}

void MPPickUp::Die() {}
