#pragma once

// Where microphone samples come from: the platform's capture devices (SDL), nothing at all
// (headless runs), or a test's generator. One device is open at a time; samples are mono
// floats in -1..1 at the frequency asked for.

#include <span>
#include <string>
#include <vector>

class CaptureDriver {
public:
    virtual ~CaptureDriver() = default;
    // Names of the capture devices; empty when there are none or no permission.
    virtual std::vector<std::string> Devices() = 0;
    // Opens `device` (the first one when empty) and starts capturing; false if it cannot.
    virtual bool Open(const std::string& device, int frequency) = 0;
    // Moves up to out.size() of the samples captured since the last call into `out`;
    // returns how many.
    virtual int Read(std::span<float> out) = 0;
    virtual void Close() = 0;
};
