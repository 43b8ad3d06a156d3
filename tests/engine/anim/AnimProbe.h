/*
 * Records what an animator or animation does to it, so that a test can check the result
 * afterwards. Curves write the public fields, events append a line to calls, and the IK pass notes
 * its layer and then runs the test's own handler. Declare ties all of this to the names that clips
 * use.
 */
#pragma once

// A component for animator tests: fields a curve can drive, methods an event can call, and an
// IK handler that sets goals the test then reads back from the animator.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PropertyTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/math/Color.h"

class AnimProbe : public Behaviour {
public:
    float alpha = 1;
    Color tint = Color::white;
    bool lit = false;
    int level = 0;
    float Level() const { return static_cast<float>(level); }
    // A curve drives this whole number through float accessors, and the cast drops the fraction:
    // 2.9 is stored as 2.
    void SetLevel(float v) { level = static_cast<int>(v); }

    std::vector<std::string> calls;  // "Name" or "Name:arg"
    std::vector<int> ikLayers;
    std::function<void(Animator&, int)> onIK;

    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("TakeInt:" + std::to_string(v)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "TakeFloat:0.500000".
    void TakeFloat(float v) { calls.push_back("TakeFloat:" + std::to_string(v)); }
    void TakeBool(bool v) { calls.push_back(std::string("TakeBool:") + (v ? "true" : "false")); }
    void TakeString(std::string v) { calls.push_back("TakeString:" + v); }
    void OnAnimatorIK(int layer) {
        ikLayers.push_back(layer);
        // A handler needs an Animator on the same object, since the result is dereferenced
        // unchecked.
        if (onIK) onIK(*GetComponent<Animator>(), layer);
    }
    // Matches the whole entry: "TakeInt" doesn't count "TakeInt:3".
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    static void Declare(Declarations<AnimProbe>& d) {
        d.Method("Ping", &AnimProbe::Ping);
        d.Method("TakeInt", &AnimProbe::TakeInt);
        d.Method("TakeFloat", &AnimProbe::TakeFloat);
        d.Method("TakeBool", &AnimProbe::TakeBool);
        d.Method("TakeString", &AnimProbe::TakeString);
        d.Method("OnAnimatorIK", &AnimProbe::OnAnimatorIK);
        d.Property("alpha", &AnimProbe::alpha);
        d.Property("tint", &AnimProbe::tint);
        d.Property("lit", &AnimProbe::lit);
        d.Property("level", &AnimProbe::Level, &AnimProbe::SetLevel);
    }
};
