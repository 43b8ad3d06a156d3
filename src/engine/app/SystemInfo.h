#pragma once

// What the device is.
class SystemInfo {
public:
    static int systemMemorySize();  // physical memory in MB
    static int processorCount();

    // Makes systemMemorySize report `mb` in the current engine context, so a test can play a
    // phone of any size; 0 or less goes back to the real memory.
    static void OverrideSystemMemorySize(int mb);
};
