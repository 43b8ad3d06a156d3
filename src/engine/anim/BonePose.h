#pragma once

// Plays the bone tracks of clips onto a rig for an Animator: finds each bone by name once,
// blends the sampled rotations and positions of a frame by state and layer weight (and the
// layer's mask), and writes each driven bone once per frame. Below the first layer lies the
// pose the bone had when first bound (the rest pose), so a bone a cross-fade lets go of eases
// back to rest instead of keeping a stale pose. Bones the IK pass moves are restored to that
// base every frame too, so IK never compounds across frames.
//
// A frame is: BeginFrame; per layer BeginLayer, Sample each playing clip, EndLayer; Commit.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class AnimationClip;
class AvatarMask;
class Component;

class BonePoseBinder {
public:
    explicit BonePoseBinder(Component& owner) : owner_(&owner) {}
    BonePoseBinder(const BonePoseBinder&) = delete;
    BonePoseBinder& operator=(const BonePoseBinder&) = delete;

    // Forgets every bone (a new controller, or a rig rebuilt below the animator).
    void Reset();
    // Forgets which clip key goes to which bone (a new controller's clips), keeping the bones
    // found and their rest poses; names not found are looked for again.
    void ForgetClips();
    void BeginFrame();
    void BeginLayer();
    void Sample(const AnimationClip& clip, float clipSeconds, float weight);
    void EndLayer(float layerWeight, const AvatarMask* mask);
    void Commit();

    // The bone of that name below the owner (searched once, then kept); null when none.
    // `forIK` marks it as moved by the IK pass, so its pose is restored every frame.
    Transform* FindBone(std::string_view name, bool forIK = false);
    bool empty() const { return slots_.empty(); }
    // The rotation `bone` has relative to the owner when every bound bone above it (and it)
    // stands at rest; bones never bound count with their current rotation.
    Quaternion RestRotationToOwner(const Transform* bone) const;

private:
    struct Slot {
        Ref<Transform> bone;
        std::string name;
        Quaternion rest = Quaternion::identity;
        Vector3 restPos;
        Quaternion value = Quaternion::identity;
        Vector3 pos;
        bool touched = false, posTouched = false, inLayer = false, ik = false;
        // Driven by a layer this frame / last frame: a bone let go of is set to rest once.
        bool drivenNow = false, drivenLast = false, posNow = false, posLast = false;
        float sum[4] = {0, 0, 0, 0};
        float weight = 0;
        Vector3 posSum;
        float posWeight = 0;
        int above = -1;                 // the nearest bound bone above this one, or -1
        std::uint64_t writtenPass = 0;  // the Commit that last wrote this bone
    };

    int SlotFor(std::string_view name);
    void FindBonesAbove();
    bool WrittenAboveThisPass(const Slot& s) const;
    const std::vector<int>& Map(const AnimationClip& clip);

    Component* owner_;
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> byName_;  // -1: no such bone (logged once)
    std::map<const AnimationClip*, std::vector<int>> clipMaps_;
    std::vector<int> layerSlots_;
    std::uint64_t pass_ = 0;
    std::uint64_t aboveFoundAt_ = ~std::uint64_t{0};  // hierarchy changes when `above` was found
    std::size_t aboveFoundFor_ = 0;                    // slots then
};
