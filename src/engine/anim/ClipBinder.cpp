/*
 * Drives component fields from the curves of clips and calls the methods named by clip events.
 * Each animated property of an object has one slot, and its curves feed the slot's channels. A
 * frame runs BeginFrame, then BeginLayer, Sample and EndLayer for each layer, then Commit, which
 * alone writes to the fields. Between frames a slot remembers what it wrote and what lay below, so
 * that blending does not build on its own output. Events take a separate path: CollectEvents lists
 * those a time step passes and Dispatch calls them.
 */
#include "engine/anim/ClipBinder.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/app/Debug.h"
#include "engine/core/Component.h"
#include "engine/core/Declarations.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"

namespace {
// A clip far shorter than a frame could loop many times in one step; its events fire for at
// most this many loops per step.
constexpr int kMaxLoopsPerStep = 64;

bool IsRootMotion(const ClipCurve& c) {
    return c.path.empty() && c.type == &AnimatedTypeOf<Transform>() &&
           (c.property.starts_with("localPosition") || c.property.starts_with("localEulerAngles"));
}
}  // namespace

// What a frame blends from: the field as it stands, or what lay below this binder's own last
// write when the field still holds that write.
PropertyChannels ClipBinder::StartOf(const Slot& s, const PropertyChannels& now) {
    // Take a field at 0 that only an upper layer drives, halfway towards 10: it commits 5 with a
    // base of 0. Next frame the field still reads 5, so the blend starts from 0 and gives 5 again,
    // where starting from 5 would creep to 7.5. If something else set the field meanwhile, that
    // new value is the start.
    return s.hasCommitted && now == s.committed ? s.base : now;
}

void ClipBinder::Reset() {
    framed_ = false;
    slots_.clear();
    slotIndex_.clear();
    clipMaps_.clear();
    layerSlots_.clear();
}

// Curves that differ only in channel share a key and so a slot. A failed lookup is stored as -1,
// so it is reported once and its curves are skipped until Reset.
int ClipBinder::FindSlot(const ClipCurve& curve) {
    const Key key{curve.path, curve.type, curve.propertyIndex};
    if (auto it = slotIndex_.find(key); it != slotIndex_.end()) return it->second;
    int index = -1;
    Transform* t = curve.path.empty() ? owner_->transform() : owner_->transform()->Find(curve.path);
    Object* target = t ? curve.type->find(*t->gameObject()) : nullptr;
    if (!t) {
        Debug::LogErrorF("animation on ", owner_->name(), ": no object at \"", curve.path,
                         "\" for its ", curve.property, " curve");
    } else if (!target) {
        Debug::LogErrorF("animation on ", owner_->name(), ": no ", curve.type->name, " at \"",
                         curve.path, "\" for its ", curve.property, " curve");
    } else {
        Slot s;
        s.target = Ref<Object>(target);
        s.property = &curve.type->table.at(curve.propertyIndex);
        s.isRoot = IsRootMotion(curve);
        index = static_cast<int>(slots_.size());
        slots_.push_back(std::move(s));
    }
    slotIndex_.emplace(key, index);
    return index;
}

const std::vector<std::pair<int, int>>& ClipBinder::Map(const AnimationClip& clip) {
    auto it = clipMaps_.find(&clip);
    if (it != clipMaps_.end()) return it->second;
    std::vector<std::pair<int, int>> map;
    map.reserve(clip.curves().size());
    for (const ClipCurve& c : clip.curves()) map.emplace_back(FindSlot(c), c.channel);
    return clipMaps_.emplace(&clip, std::move(map)).first->second;
}

void ClipBinder::BeginFrame() {
    for (Slot& s : slots_) {
        s.touched = false;
        s.written = 0;
    }
    layerSlots_.clear();
    layersEnded_ = 0;
}

void ClipBinder::BeginLayer() {
    layerSlots_.clear();
}

void ClipBinder::Sample(const AnimationClip& clip, float clipSeconds, float weight) {
    if (!(weight > 0.f)) return;
    const auto& map = Map(clip);
    const auto& curves = clip.curves();
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto [slotIndex, channel] = map[i];
        if (slotIndex < 0) continue;
        Slot& s = slots_[static_cast<std::size_t>(slotIndex)];
        Object* target = s.target.get();
        if (!target) continue;
        // The field is read once a frame, at its first sample; later layers blend onto s.value.
        // The start is kept for LastFrameHolds.
        if (!s.touched) {
            const PropertyChannels now = s.property->get(*target);
            s.value = StartOf(s, now);
            s.base = s.value;
            s.start = s.value;
            s.touched = true;
        }
        // Tested before the weight is added, so a slot fed by several curves enters the list once
        // per layer.
        if (s.layerWeight == PropertyChannels{}) layerSlots_.push_back(slotIndex);
        s.layerSum[channel] += weight * curves[i].curve.Evaluate(clipSeconds);
        s.layerWeight[channel] += weight;
    }
}

void ClipBinder::EndLayer(float layerWeight) {
    for (int index : layerSlots_) {
        Slot& s = slots_[static_cast<std::size_t>(index)];
        for (int c = 0; c < s.property->channels; ++c) {
            const float w = s.layerWeight[c];
            if (w <= 0.f) continue;
            // Two states at weights 0.25 and 0.75 sampling 4 and 8 sum to 7 over a weight of 1,
            // giving 7. The first alone gives 1 / 0.25 = 4, blended in by a quarter.
            const float sampled = s.layerSum[c] / w;
            // States that do not drive this channel leave their share to the layers below.
            const float blend = Mathf::Clamp01(layerWeight) * Mathf::Min(1.f, w);
            s.value[c] = s.property->angles ? Mathf::LerpAngle(s.value[c], sampled, blend)
                                            : Mathf::LerpUnclamped(s.value[c], sampled, blend);
            // A layer at weight 0 marks nothing, so it alone causes no write to the field.
            if (blend > 0.f) s.written |= static_cast<std::uint8_t>(1u << c);
        }
        s.layerSum = {};
        s.layerWeight = {};
        // The first layer's result becomes the base that upper layers lie on. Should that layer
        // stop driving the field, the next frame starts from this result and not from the upper
        // layers' blend.
        if (layersEnded_ == 0) s.base = s.value;
    }
    layerSlots_.clear();
    ++layersEnded_;
}

void ClipBinder::Commit() {
    framed_ = true;
    for (Slot& s : slots_) {
        if (!s.written) continue;
        s.written = 0;
        // Root curves are still sampled and blended; with root motion off their result just stays
        // out of the transform.
        if (s.isRoot && !applyRootMotion_) continue;
        if (Object* target = s.target.get()) {
            s.property->set(*target, s.value);
            // Read back, because the property may not return exactly what was set, and StartOf
            // compares against what it returns.
            s.committed = s.property->get(*target);
            s.hasCommitted = true;
        }
    }
}

// The touched flags still mark what the last frame read: they are cleared as a frame begins.
bool ClipBinder::LastFrameHolds() const {
    if (!framed_) return false;
    for (const Slot& s : slots_) {
        if (!s.touched) continue;
        const Object* target = s.target.get();
        if (!target) return false;
        const PropertyChannels now = s.property->get(*target);
        if (s.hasCommitted && !SameBits(now, s.committed)) return false;
        // Also fails while the base is still settling. A field at 3 that the first layer sets to 7
        // has a start of 3 but would now start from 7; after one more frame both are 7.
        if (!SameBits(StartOf(s, now), s.start)) return false;
    }
    return true;
}

void ClipBinder::CollectEvents(const AnimationClip& clip, float from, float to, bool includeStart,
                               std::vector<DueEvent>& out) {
    const auto& events = clip.events();
    // With no time passed, an event can fire only if the start itself is included.
    if (events.empty() || (from == to && !includeStart)) return;
    auto inRange = [&](float x) {
        // The start is left out and the end included, so steps that join up fire an event on their
        // border once.
        const bool afterStart = to >= from ? (x > from || (includeStart && x == from))
                                           : (x < from || (includeStart && x == from));
        const bool beforeEnd = to >= from ? x <= to : x >= to;
        return afterStart && beforeEnd;
    };
    auto add = [&](const AnimationEvent& e) { out.push_back({e.functionName, e.ArgumentAsAny()}); };
    // Times count in loops: a step from 0.9 to 1.2 covers loops 0 and 1, so events at 0.1 and 0.95
    // fire as 0.95, then 1.1. A clip that does not loop has loop 0 alone.
    const int first = clip.loop ? static_cast<int>(std::floor(from)) : 0;
    const int last = clip.loop ? static_cast<int>(std::floor(to)) : 0;
    if (to >= from) {
        for (int k = first; k <= last && k - first < kMaxLoopsPerStep; ++k) {
            for (const AnimationEvent& e : events) {
                if (inRange(static_cast<float>(k) + e.time)) add(e);
            }
        }
    } else {
        for (int k = first; k >= last && first - k < kMaxLoopsPerStep; --k) {
            // Playing backwards, the list is walked from its end, so events stored in ascending
            // time come out in the order they are passed.
            for (auto e = events.rbegin(); e != events.rend(); ++e) {
                if (inRange(static_cast<float>(k) + e->time)) add(*e);
            }
        }
    }
}

void ClipBinder::Dispatch(const std::vector<DueEvent>& events) {
    for (const DueEvent& e : events) {
        // Looked up again for each event, since a handler may destroy the object; the remaining
        // events are then dropped.
        GameObject* go = owner_->gameObject();
        if (!go || go->IsDestroyed()) return;
        bool received = false;
        go->ForEachComponent([&](Component& c) {
            if (c.methods() && c.methods()->Find(e.functionName)) {
                c.CallMethod(e.functionName, e.argument);
                received = true;
            }
        });
        // Reset leaves reported_ as it is, so a missing method is logged once per name for the
        // life of the binder.
        if (!received && reported_.insert(e.functionName).second) {
            Debug::LogErrorF("animation event \"", e.functionName, "\" on ", owner_->name(),
                             ": no component here has that method");
        }
    }
}
