#pragma once

// What an animator layer is playing: which state (by hash), how far into it and how long it
// is. Read through Animator::GetCurrentAnimatorStateInfo.

#include <string_view>

struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Layer.State"
    int shortNameHash = 0;  // hash of "State"
    int tagHash = 0;
    // 0 at the start, 1 at the end of the first pass; a looping state counts on (2.5 is
    // halfway through its third loop), a finished non-looping one keeps counting past 1.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at the state's speed
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    // True for the state's own name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};
