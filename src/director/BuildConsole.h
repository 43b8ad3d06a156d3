#pragma once

// The test build's on-screen log: while enabled, every log message replaces the text shown,
// with its stack trace on the line below, whatever its kind.

#include <cstdint>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class Text;

class BuildConsole final : public Behaviour {
public:
    std::string output;  // the last message
    std::string stack;   // its stack trace (the engine's log gives none: empty)
    Ref<Text> errotxt;

    void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);

    static void Declare(Declarations<BuildConsole>& d);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t listening_ = 0;  // the log event's token while subscribed
};
