#pragma once

// Microphone capture for the current engine context. Start records into a clip whose
// write position (GetPosition) runs from 0 to the clip's length and wraps when looping; a
// recording that does not loop ends when the clip is full. Only the newest kRingSeconds
// are kept, however long the clip: reading older positions gives silence, so a looping
// 999-second clip costs two seconds of memory. One recording runs at a time. Without a
// microphone (headless runs, CI, no permission) the device list is empty and Start logs
// a warning once and returns null.
//
// A device name may be empty: it means the first device, or whichever is recording.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioClip;
class CaptureDriver;

class Microphone {
public:
    static constexpr int kRingSeconds = 2;
    static constexpr int kMaxLengthSeconds = 3600;

    static std::vector<std::string> devices();
    static std::shared_ptr<AudioClip> Start(std::string_view deviceName, bool loop,
                                            int lengthSeconds, int frequency);
    static void End(std::string_view deviceName);
    static bool IsRecording(std::string_view deviceName);
    // Frames written into the recording clip so far, modulo its length; 0 when not recording.
    static int GetPosition(std::string_view deviceName);

    // Replaces where samples come from (tests use a generator).
    static void SetDriver(std::unique_ptr<CaptureDriver> driver);
};
