/*
 * Keeps a process-wide map from name to prefab, guarded by one mutex. Each prefab has its own heap
 * allocation and no entry is removed here, so a pointer from Register or Find outlives later
 * registrations.
 */
#include "engine/core/Prefab.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/app/Debug.h"

namespace {
std::mutex gMutex;
// Built on first call, so registering from another file's static initializer works; std::less<>
// lets Find search by string_view.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> r;
    return r;
}
}  // namespace

const Prefab* Prefab::Register(std::string name, Factory factory) {
    std::lock_guard lock(gMutex);
    auto& slot = Registry()[name];
    // Re-registering replaces the factory but keeps the address others hold.
    if (slot) {
        slot->factory_ = std::move(factory);
    } else {
        slot = std::make_unique<Prefab>(std::move(name), std::move(factory));
    }
    return slot.get();
}

const Prefab* Prefab::Find(std::string_view name) {
    std::lock_guard lock(gMutex);
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogErrorF("no prefab named \"", name, "\"");
        return nullptr;
    }
    return it->second.get();
}
