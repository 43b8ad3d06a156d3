#pragma once

// A clip the animators play: a length, whether it loops, curves that drive named fields of
// the animated object or of an object below it, and events that call methods by name.
// Content builds clips in code and shares them between controllers:
//
//   auto show = AnimationClip::Create("PauseShow", 0.25f);
//   show->AddCurve<GameObject>("Pause", "active", AnimationCurve::Constant(0, 0.25f, 1));
//   show->AddCurve<CanvasGroup>("Pause", "alpha", AnimationCurve::Linear(0, 0, 0.25f, 1));
//   show->AddEvent(1.f, "OnPauseShown");
//
// Curve keys are in clip seconds; event times are normalised (0..1).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/PropertyTable.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One curve of a clip, bound by path, type and property name.
struct ClipCurve {
    std::string path;  // "" is the animated object, "Arm/Hand" a child below it
    const AnimatedType* type = nullptr;
    std::string property;   // as written: "alpha", "color.a"
    int propertyIndex = 0;  // into type->table
    int channel = 0;
    AnimationCurve curve;  // value by clip time in seconds
};

// Keys of one bone of a skinned character: its local rotation (and, for the hips, its local
// position) at clip times. The bone is found by name anywhere below the animator. Between
// keys rotations are spherically blended and positions linearly; before the first key and
// after the last the end key holds (a looping clip keys both ends alike).
struct BoneTrack {
    std::string bone;
    std::vector<float> times;           // seconds, ascending
    std::vector<Quaternion> rotations;  // one per time
    std::vector<Vector3> positions;     // one per time, or empty: the bone keeps its position
    // Positions as offsets from the bone's rest position, so one clip fits rigs of several
    // sizes: with a reference length the offsets are scaled by the rest position's length
    // over it (a hips drop keyed for a 0.98 m hip height halves on a child of half the size).
    bool positionsFromRest = false;
    float referenceLength = 0;

    Quaternion SampleRotation(float seconds) const;
    Vector3 SamplePosition(float seconds) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.f;  // seconds; at least 1/1000 s
    bool loop = false;   // a looping clip wraps; a non-looping one holds its last frame

    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping);
    static std::shared_ptr<AnimationClip> Create(std::string name, float length, bool loop = false);

    // Adds a curve for property `property` of the T on the object at `path`. An unknown
    // property is logged and the curve is dropped.
    template <class T>
    AnimationClip& AddCurve(std::string path, std::string_view property, AnimationCurve curve) {
        return AddCurve(AnimatedTypeOf<T>(), std::move(path), property, std::move(curve));
    }
    AnimationClip& AddCurve(const AnimatedType& type, std::string path, std::string_view property,
                            AnimationCurve curve);

    // Events are kept in time order; times outside 0..1 are clamped (and logged).
    AnimationClip& AddEvent(float normalizedTime, std::string functionName,
                            AnimationEventArg argument = {});
    AnimationClip& AddEvent(float normalizedTime, std::string functionName, const char* text) {
        return AddEvent(normalizedTime, std::move(functionName),
                        AnimationEventArg(std::string(text)));
    }

    // Adds the keys of one bone (replacing an earlier track of that bone). A track whose
    // counts do not match, or whose times do not ascend, is logged and dropped.
    AnimationClip& AddBoneTrack(BoneTrack track);
    const std::vector<BoneTrack>& boneTracks() const { return boneTracks_; }

    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    bool isLooping() const { return loop; }
    // Clip seconds at a normalised time: wrapped for a looping clip, held at the ends otherwise.
    float ClipTime(float normalizedTime) const;

private:
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    std::vector<BoneTrack> boneTracks_;
};
