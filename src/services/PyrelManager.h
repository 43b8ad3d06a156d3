#pragma once

// The game's side of the analytics service: the login event at start, analytics collection
// switched on, the level-start event when this client creates an online room, free events,
// and the two remote values the online shooter's hit filter reads. Lives on the boot object
// for the whole run; the online menu and the match reach it through Instance.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "services/ServiceWorker.h"

struct ServiceApp;

// The service's default application handle, once the dependency check has found the service
// usable. The check's worker thread writes it through its own share of the cell and never
// through the component, so a worker still running when the boot object goes touches
// nothing of the scene.
class SharedAppHandle {
public:
    const ServiceApp* get() const { return cell_->app.load(std::memory_order_acquire); }
    explicit operator bool() const { return get() != nullptr; }
    // The check has finished and its worker has done all it does.
    bool checked() const { return cell_->checked.load(std::memory_order_acquire); }

private:
    friend class PyrelManager;
    struct Cell {
        std::atomic<const ServiceApp*> app{nullptr};
        std::atomic<bool> checked{false};
    };
    std::shared_ptr<Cell> cell_ = std::make_shared<Cell>();
};

class PyrelManager final : public Singleton<PyrelManager> {
public:
    SharedAppHandle app;

    // Logs the level-start event for the selected online map; the connection client calls
    // it when this client, as master, has created a room.
    void LogLoadedLevel();
    // A free event with one text parameter.
    void LogEvent(const std::string& event_name, const std::string& parameter_name,
                  const std::string& parameter_value);
    // "max_ping_allowed", milliseconds: the remote value is 64 bits wide, the shooter keeps
    // its low 32 bits as a signed int.
    int GetMaxPing() const;
    // "use_lag_comp": whether the shooter drops body hits above that ping.
    bool GetLC() const;

    static void Declare(Declarations<PyrelManager>& d);  // "LogLoadedLevel"

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The dependency check's continuation; joined in OnDestroy, so the analytics service it
    // uses (the engine context keeps it until every scene object is gone) outlives it.
    ServiceWorker worker_;
};
