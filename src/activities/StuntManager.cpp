#include "activities/StuntManager.h"

#include "engine/app/Debug.h"

void StuntManager::Awake() {
    Statics& s = statics_.get();
    s.driftScoreRate = driftScoreRate;
    s.driftConnectDelay = driftConnectDelay;
    s.driftBoostAdd = driftBoostAdd;
    s.jumpScoreRate = jumpScoreRate;
    s.jumpBoostAdd = jumpBoostAdd;
    s.stunts.clear();
    s.stunts.reserve(stunts.size());
    for (const Stunt& def : stunts) {
        // A flip that can never complete would only ever pay 0: keep it out and say so once.
        if (!(def.angleThreshold > 0.f) || def.rotationAxis.sqrMagnitude() == 0.f) {
            Debug::LogErrorF("StuntManager: flip \"", def.name, "\" has no axis or turn angle; left out");
            continue;
        }
        s.stunts.push_back(Stunt::StartFrom(def));
    }
}
