#include "services/PyrelManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/app/Debug.h"
#include "online/match/LumoManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/CloudMessagingService.h"
#include "platform/analytics/RemoteConfigService.h"

void PyrelManager::Declare(Declarations<PyrelManager>& d) {
    d.Method("LogLoadedLevel", &PyrelManager::LogLoadedLevel);
}

void PyrelManager::Start() {
    AnalyticsService& analytics = AnalyticsService::Instance();
    analytics.LogEvent(AnalyticsService::kEventLogin);
    // The push messages need the device token registered as soon as messaging starts.
    CloudMessagingService::Instance().SetTokenRegistrationOnInitEnabled(true);

    // The service finishes the check on the main thread; what follows it runs on a worker,
    // as it does on the phone. The worker gets the service, the handle's cell and a way into
    // the log, never this component.
    AnalyticsService* service = &analytics;
    Ref<PyrelManager> self(this);
    analytics.CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [self, service](const ServiceTask<DependencyStatus>& task) {
            // Gone before the check finished: nothing would join a worker started now.
            PyrelManager* owner = self.get();
            if (!owner) return;
            const DependencyStatus status = task.Result();
            owner->worker_.Run([service, cell = owner->app.cell_, status, log = Debug::Handoff()] {
                // Collection goes on whatever the check says.
                service->SetAnalyticsCollectionEnabled(true);
                if (status == DependencyStatus::Available) {
                    cell->app.store(service->DefaultInstance(), std::memory_order_release);
                } else {
                    log.LogErrorF("Could not resolve all Pyrel dependencies: ",
                                  DependencyStatusName(status));
                }
                cell->checked.store(true, std::memory_order_release);
            });
        });
}

void PyrelManager::OnDestroy() { worker_.Join(); }

void PyrelManager::LogLoadedLevel() {
    const LumoManager* lumo = LumoManager::Instance();
    if (!lumo) {
        Debug::LogError("PyrelManager: no LumoManager; the level-start event is not logged");
        return;
    }
    std::string name = lumo->GetMapName();
    std::replace(name.begin(), name.end(), ' ', '_');
    Debug::Log(name);
    AnalyticsService::Instance().LogEvent(
        AnalyticsService::kEventLevelStart,
        {{AnalyticsService::kParameterLevel, static_cast<std::int64_t>(lumo->selectedMapId)},
         {AnalyticsService::kParameterLevelName, name}});
}

void PyrelManager::LogEvent(const std::string& event_name, const std::string& parameter_name,
                            const std::string& parameter_value) {
    AnalyticsService::Instance().LogEvent(event_name, parameter_name, parameter_value);
}

int PyrelManager::GetMaxPing() const {
    // Wraps like the phone's cast does: 2^32 + 250 gives 250, -1 stays -1.
    const std::int64_t wide = RemoteConfigService::Instance().GetLong("max_ping_allowed");
    return static_cast<int>(static_cast<std::uint32_t>(wide));
}

bool PyrelManager::GetLC() const { return RemoteConfigService::Instance().GetBoolean("use_lag_comp"); }
