#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/math/Mathf.h"

AnimationClip::AnimationClip(std::string clipName, float seconds, bool looping)
    : name(std::move(clipName)), length(seconds), loop(looping) {}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop) {
    if (!(length >= 0.001f)) {
        Debug::LogErrorF("animation clip \"", name, "\": length ", length, " s, using 1 s");
        length = 1.f;
    }
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

AnimationClip& AnimationClip::AddCurve(const AnimatedType& type, std::string path,
                                       std::string_view property, AnimationCurve curve) {
    ClipCurve c;
    if (!type.table.Resolve(property, c.propertyIndex, c.channel)) {
        Debug::LogErrorF("animation clip \"", name, "\": ", type.name, " has no animatable \"",
                         property, "\"");
        return *this;
    }
    c.path = std::move(path);
    c.type = &type;
    c.property = std::string(property);
    c.curve = std::move(curve);
    curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string functionName,
                                       AnimationEventArg argument) {
    if (!(normalizedTime >= 0.f && normalizedTime <= 1.f)) {
        Debug::LogErrorF("animation clip \"", name, "\": event \"", functionName, "\" at ",
                         normalizedTime, " moved into 0..1");
        normalizedTime = normalizedTime > 1.f ? 1.f : 0.f;
    }
    AnimationEvent e{normalizedTime, std::move(functionName), std::move(argument)};
    const auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                                     [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

float AnimationClip::ClipTime(float normalizedTime) const {
    if (loop) return Mathf::Repeat(normalizedTime, 1.f) * length;
    return Mathf::Clamp01(normalizedTime) * length;
}
