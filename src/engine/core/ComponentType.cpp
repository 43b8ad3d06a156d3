#include "engine/core/ComponentType.h"

#include "engine/app/Debug.h"

namespace component_type {
namespace {
std::atomic<std::uint32_t> gNextIndex{1};
std::atomic<bool> gReported{false};
}  // namespace

void AssignIndex(ComponentType& t) {
    if (t.index.load(std::memory_order_acquire) != 0) return;
    std::uint32_t expected = 0;
    const std::uint32_t mine = gNextIndex.fetch_add(1);
    // Another thread may number the same type meanwhile: its number stands, mine is unused.
    t.index.compare_exchange_strong(expected, mine);
    if (mine >= kMaxTypes) ReportTableFull();
}

void ReportTableFull() {
    if (gReported.exchange(true)) return;
    Debug::LogErrorF("more than ", kMaxTypes, " component types: lookups of the rest cast per component");
}

}  // namespace component_type
