#include "services/Quorvek.h"

#include "engine/app/Debug.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/CrashReporter.h"

void Quorvek::Start() {
    AnalyticsService& analytics = AnalyticsService::Instance();
    analytics.SetLogLevel(ServiceLogLevel::Error);

    AnalyticsService* service = &analytics;
    CrashReporter* crashes = &CrashReporter::Instance();
    Ref<Quorvek> self(this);
    analytics.CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self, service, crashes](const ServiceTask<DependencyStatus>& task) {
            Quorvek* owner = self.get();
            if (!owner) return;  // gone: nothing would join a worker started now
            const DependencyStatus status = task.Result();
            // Off the main thread, as on the phone: the services only, no scene object.
            owner->worker_.Run([service, crashes, status, log = Debug::Handoff()] {
                if (status != DependencyStatus::Available) {
                    log.LogErrorF("Could not resolve all Pyrel dependencies: ",
                                  DependencyStatusName(status));
                    return;
                }
                // Taken and not kept: having the default application is what the crash
                // reports wait for.
                if (service->DefaultInstance()) crashes->Start();
            });
        });
}

void Quorvek::OnDestroy() { worker_.Join(); }
