#include "content/vehicles/CarIgnition.h"

#include "engine/core/GameObject.h"
#include "interface/MobileInputGet.h"
#include "population/FollowAI.h"
#include "vehicles/Motor.h"

void CarIgnition::Follow() {
    Motor* m = engine.get();
    if (!m) return;
    const MobileInputGet* in = input.get();
    // A traffic or police driver keeps the engine running as the player would.
    const FollowAI* ai = gameObject()->GetComponent<FollowAI>();
    m->ignition = (in && in->enabled()) || (ai && ai->enabled());
}
