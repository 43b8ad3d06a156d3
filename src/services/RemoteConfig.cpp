/*
 * Runs a chain of asynchronous steps: dependency check, defaults and fetch, activation, then
 * copying the switches into ProgressManager. Each continuation holds a Ref and looks the component
 * up again when it runs, so a step that finishes after the component has gone ends the chain
 * there. InitializePyrel and FetchPyrel, declared by name, enter the chain past the dependency
 * check.
 */
#include "services/RemoteConfig.h"

#include <chrono>

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "platform/analytics/RemoteConfigService.h"

void RemoteConfig::Declare(Declarations<RemoteConfig>& d) {
    d.Method("InitializePyrel", &RemoteConfig::InitializePyrel);
    d.Method("FetchPyrel", &RemoteConfig::FetchPyrel);
    d.Method("ShowData", &RemoteConfig::ShowData);
}

void RemoteConfig::Start() {
    Ref<RemoteConfig> self(this);
    AnalyticsService::Instance().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self](const ServiceTask<DependencyStatus>& task) {
            RemoteConfig* rc = self.get();
            if (!rc) return;
            // Stored before the test, so a failed answer can be read too. On failure nothing is
            // fetched and ShowData is not reached from here, leaving ProgressManager's switches
            // untouched.
            rc->dependencyStatus = task.Result();
            if (rc->dependencyStatus != DependencyStatus::Available) {
                Debug::LogErrorF("Could not resolve all Pyrel dependencies: ",
                                 DependencyStatusName(rc->dependencyStatus));
                return;
            }
            // No waiting between the two: the service applies the defaults before the
            // fetch's values can be activated either way.
            rc->InitializePyrel();
            rc->FetchDataAsync();
        });
}

void RemoteConfig::InitializePyrel() {
    Ref<RemoteConfig> self(this);
    RemoteConfigService::Instance().SetDefaultsAsync({}).ContinueWithOnMainThread(
        [self](const ServiceTask<bool>&) {
            if (RemoteConfig* rc = self.get()) rc->isPyrelInitialized = true;
        });
}

ServiceTask<bool> RemoteConfig::FetchDataAsync() {
    ServiceTask<bool> fetch = RemoteConfigService::Instance().FetchAsync(std::chrono::seconds(0));
    Ref<RemoteConfig> self(this);
    // Attached here and not by the caller, so dropping the returned task, as Start and FetchPyrel
    // do, still gets the values activated.
    fetch.ContinueWithOnMainThread([self](const ServiceTask<bool>& done) {
        if (RemoteConfig* rc = self.get()) rc->FetchComplete(done);
    });
    return fetch;
}

void RemoteConfig::FetchComplete(const ServiceTask<bool>& fetchTask) {
    // Picks the log line only; what happens next depends on the service's lastFetchStatus, not on
    // this task.
    if (fetchTask.IsCanceled()) {
        Debug::Log("Fetch canceled.");
    } else if (fetchTask.IsFaulted()) {
        Debug::Log("Fetch encountered an error.");
    } else if (fetchTask.IsCompleted()) {
        Debug::Log("Fetch completed successfully!");
    }

    RemoteConfigService& service = RemoteConfigService::Instance();
    const ConfigInfo& info = service.info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            Ref<RemoteConfig> self(this);
            service.ActivateAsync().ContinueWithOnMainThread([self](const ServiceTask<bool>&) {
                if (RemoteConfig* rc = self.get()) rc->ShowData();
            });
            // Leaves ShowData to the continuation above. Falling through would also copy the
            // switches here, possibly before the activation has finished.
            return;
        }
        case LastFetchStatus::Failure:
            // Only for whoever reads the service's debug lines: the active values stay.
            AnalyticsService::Instance().Log(
                ServiceLogLevel::Debug,
                Debug::Concat("remote config: fetch failed, reason ",
                              static_cast<int>(info.lastFetchFailureReason)));
            break;
        case LastFetchStatus::Pending:
            break;
    }
    ShowData();
}

void RemoteConfig::ShowData() {
    ProgressManager* pm = ProgressManager::Instance();
    if (!pm) {
        Debug::LogError("RemoteConfig: no ProgressManager; the event switches stay as they are");
        return;
    }
    const RemoteConfigService& service = RemoteConfigService::Instance();
    // Both switches are overwritten on each call, so a key with no active value turns its event
    // off even if it was on before.
    pm->event_april_fools = service.GetBoolean("event_april_fools");
    pm->event_zuder_gta = service.GetBoolean("event_zuder_gta");
}
