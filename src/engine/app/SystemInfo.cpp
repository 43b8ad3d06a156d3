/*
 * Reports memory and processor count, falling back to 1024 MB or one processor when the system
 * gives no answer.
 */
#include "engine/app/SystemInfo.h"

#include <unistd.h>

#include <thread>

#include "engine/core/Engine.h"

namespace {
// Megabytes a test has made this context report; 0: none.
ContextLocal<int> gMemoryOverride;
}  // namespace

int SystemInfo::systemMemorySize() {
    if (const int mb = gMemoryOverride.get(); mb > 0) return mb;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 1024;
    // Widened before multiplying so the byte count fits: 2097152 pages of 4096 bytes give 8192.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

void SystemInfo::OverrideSystemMemorySize(int mb) { gMemoryOverride.get() = mb > 0 ? mb : 0; }

int SystemInfo::processorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}
