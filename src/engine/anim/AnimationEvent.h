#pragma once

// A call placed in an animation clip: when playback passes `time` (normalised, 0 is the
// clip's start and 1 its end) the method `functionName` runs by name on every component of
// the animated object that registered it, with the event's argument.

#include <any>
#include <string>
#include <variant>

// No argument, or one int, float, bool or string.
using AnimationEventArg = std::variant<std::monostate, int, float, bool, std::string>;

struct AnimationEvent {
    float time = 0;  // normalised clip time, 0..1
    std::string functionName;
    AnimationEventArg argument;

    // The argument as a call-by-name value (empty when there is none).
    std::any ArgumentAsAny() const {
        return std::visit(
            [](const auto& v) -> std::any {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                    return {};
                } else {
                    return v;
                }
            },
            argument);
    }
};
