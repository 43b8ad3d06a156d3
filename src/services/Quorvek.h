#pragma once

// Starts the analytics service's crash reports: quietens the service to errors only, then,
// once its dependency check finds it usable, takes its default application, which on the
// phone is what starts the crash reports. Lives on the boot object.

#include "engine/core/Behaviour.h"
#include "services/ServiceWorker.h"

class Quorvek final : public Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The dependency check's continuation; it reaches only the services, which the engine
    // context keeps until every scene object is gone, and is joined in OnDestroy.
    ServiceWorker worker_;
};
