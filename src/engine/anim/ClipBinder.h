#pragma once

// Plays clips onto one object for an Animator or an Animation: finds the field each curve
// drives (by path, type and property, once), blends the sampled values of a frame by state
// and layer weight, writes them, and sends the clips' events by name.
//
// A frame is: BeginFrame; per layer BeginLayer, Sample each playing clip, EndLayer(weight);
// Commit. Channels no layer drove this frame are not written; a layer of weight w blends
// w of the way from the value below it. Below the first layer lies the field's own value,
// except that what this binder itself wrote last step does not count: a half-weight upper
// layer over a field the base leaves alone then holds halfway instead of creeping toward
// its own value step by step. A value someone else wrote meanwhile is taken as it is.

#include <any>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/PropertyTable.h"
#include "engine/core/Ref.h"

class AnimationClip;
class Component;
struct ClipCurve;

class ClipBinder {
public:
    // An event that came due, copied so a handler may change the animator freely.
    struct DueEvent {
        std::string functionName;
        std::any argument;
    };

    explicit ClipBinder(Component& owner) : owner_(&owner) {}
    ClipBinder(const ClipBinder&) = delete;
    ClipBinder& operator=(const ClipBinder&) = delete;

    // Forgets every binding (a new controller, or objects added below the animator).
    void Reset();
    // Curves on the owner's own local position and Euler angles are root motion; with this
    // off they are not written, so the game moves the root itself.
    void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }

    void BeginFrame();
    void BeginLayer();
    void Sample(const AnimationClip& clip, float clipSeconds, float weight);
    void EndLayer(float layerWeight);
    void Commit();

    // Whether a frame sampled exactly as the last one (same clips, times and weights, layer by
    // layer) would write what the fields hold already: every field the last frame read starts
    // from the value it started from then, and every field it wrote holds, to the bit, what
    // was read back after the write. Such a frame may be left out whole.
    bool LastFrameHolds() const;

    // Events of `clip` between two normalised times (unbounded: 2.5 is halfway through the
    // third loop); the start is included only when `includeStart`. Played backwards when
    // `to` < `from`. A non-looping clip has its events in its first pass only.
    static void CollectEvents(const AnimationClip& clip, float from, float to, bool includeStart,
                              std::vector<DueEvent>& out);
    // Calls each event on every component of the owner that registered the method; logs
    // once per name when none did.
    void Dispatch(const std::vector<DueEvent>& events);

private:
    struct Slot {
        Ref<Object> target;
        const PropertyTableStorage::Entry* property = nullptr;
        bool isRoot = false;
        bool touched = false;      // read this frame
        std::uint8_t written = 0;  // channels set this frame
        bool hasCommitted = false;
        PropertyChannels committed{};  // read back after the last write
        PropertyChannels base{};       // the value after the first layer, last write
        PropertyChannels start{};      // the value the last frame began from
        PropertyChannels value{};      // blended result so far
        PropertyChannels layerSum{};   // weighted sum of this layer's samples
        PropertyChannels layerWeight{};
    };
    using Key = std::tuple<std::string, const AnimatedType*, int>;

    static PropertyChannels StartOf(const Slot& s, const PropertyChannels& now);
    const std::vector<std::pair<int, int>>& Map(const AnimationClip& clip);
    int FindSlot(const ClipCurve& curve);

    Component* owner_;
    bool applyRootMotion_ = true;
    std::vector<Slot> slots_;
    std::map<Key, int> slotIndex_;
    std::map<const AnimationClip*, std::vector<std::pair<int, int>>> clipMaps_;  // slot, channel
    std::vector<int> layerSlots_;  // slots sampled in the current layer
    int layersEnded_ = 0;          // this frame
    bool framed_ = false;          // a whole frame has run since the bindings were made
    std::set<std::string> reported_;
};
