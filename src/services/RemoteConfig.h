#pragma once

// Fetches the remote values once per start of the boot object and activates them, then
// copies the two event switches into ProgressManager. The main menu and the online shooter
// read the other keys themselves, from whatever values are active when they read. Every
// continuation runs on the main thread.
//
// Keys: "event_april_fools", "event_zuder_gta" (bool, here); "max_ping_allowed" (64-bit
// integer), "use_lag_comp" (bool) through PyrelManager; "force_update" (bool),
// "current_version", "previous_version", "url_discord" (texts) by the main menu. There are
// no defaults: a key with no active fetched value reads false, 0 or "".

#include "engine/core/Behaviour.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/ServiceTask.h"

class RemoteConfig final : public Behaviour {
public:
    // The last dependency check's answer; Unavailable (7) until the first one completes.
    DependencyStatus dependencyStatus = DependencyStatus::Unavailable;
    bool isPyrelInitialized = false;  // the service has confirmed the (empty) defaults

    void InitializePyrel();
    // Starts a fetch that always asks the service (no cache); FetchComplete follows it.
    ServiceTask<bool> FetchDataAsync();
    void FetchPyrel() { FetchDataAsync(); }
    // The event switches of the values active now into ProgressManager.
    void ShowData();
    // Logs how the fetch ended and activates its values when it worked. Whatever the end,
    // ShowData then runs once, after the activation, so this start's switches are the
    // values this fetch brought (or, when it brought none, the ones already active).
    void FetchComplete(const ServiceTask<bool>& fetchTask);

    static void Declare(Declarations<RemoteConfig>& d);  // "InitializePyrel", "FetchPyrel", "ShowData"

protected:
    void Start() override;
};
