#pragma once

// What the device is.
class SystemInfo {
public:
    static int systemMemorySize();  // physical memory in MB
    static int processorCount();
};
