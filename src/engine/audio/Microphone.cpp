/*
 * Forwards each static call to the MicrophoneState service of the current engine context, so no
 * recording state is held here and each context has its own.
 */
#include "engine/audio/Microphone.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/CaptureDriver.h"
#include "engine/audio/MicrophoneState.h"
#include "engine/core/Engine.h"

namespace {
MicrophoneState& State() { return Engine::Get().Service<MicrophoneState>(); }
}  // namespace

std::vector<std::string> Microphone::devices() { return State().driver().Devices(); }

std::shared_ptr<AudioClip> Microphone::Start(std::string_view deviceName, bool loop,
                                             int lengthSeconds, int frequency) {
    return State().Start(deviceName, loop, lengthSeconds, frequency);
}

void Microphone::End(std::string_view deviceName) {
    // The service's End takes no device name and stops whatever is recording, so the name is
    // checked first; naming another device does nothing.
    if (State().IsRecording(deviceName)) State().End();
}

bool Microphone::IsRecording(std::string_view deviceName) {
    return State().IsRecording(deviceName);
}

int Microphone::GetPosition(std::string_view deviceName) { return State().Position(deviceName); }

void Microphone::SetDriver(std::unique_ptr<CaptureDriver> driver) {
    State().SetDriver(std::move(driver));
}
