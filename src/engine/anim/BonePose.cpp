/*
 * Turns the bone tracks of clips into local rotations and positions, through one slot per bound
 * bone. BeginFrame lays the rest pose into each slot, Sample adds weighted keys to the slot's
 * sums, EndLayer blends those sums over the value built so far, and Commit writes the result to
 * the transforms. Names, clip maps and layer lists refer to slots by index, which holds because
 * slots are only appended until Reset drops everything together. The calls must keep that order,
 * since each stage reads what the one before left in the slots.
 */
#include "engine/anim/BonePose.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AvatarMask.h"
#include "engine/anim/BoneSampling.h"
#include "engine/app/Debug.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace {

// Tests all direct children before going deeper, so a child of that name wins over a grandchild
// under an earlier sibling. Below that the first branch with a match wins. The starting transform
// itself is not tested; SlotFor does that.
Transform* FindByName(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        if (c->name() == name) return c;
    }
    for (Transform* c : t->children()) {
        if (Transform* deeper = FindByName(c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

void BonePoseBinder::Reset() {
    slots_.clear();
    byName_.clear();
    clipMaps_.clear();
    layerSlots_.clear();
}

void BonePoseBinder::ForgetClips() {
    clipMaps_.clear();
    layerSlots_.clear();
    std::erase_if(byName_, [](const auto& e) { return e.second < 0; });
}

int BonePoseBinder::SlotFor(std::string_view name) {
    const std::string key(name);
    if (auto it = byName_.find(key); it != byName_.end()) return it->second;
    Transform* t = owner_->transform()->name() == name ? owner_->transform()
                                                        : FindByName(owner_->transform(), name);
    int index = -1;
    if (!t) {
        Debug::LogErrorF("animation on ", owner_->name(), ": no bone named \"", name, "\"");
    } else {
        Slot s;
        s.bone = Ref<Transform>(t);
        s.name = key;
        // Whatever pose the bone holds at this moment becomes its rest pose. The working value
        // starts there too, because Sample can bind a bone after BeginFrame has already run.
        s.rest = t->localRotation();
        s.restPos = t->localPosition();
        s.value = s.rest;
        s.pos = s.restPos;
        index = static_cast<int>(slots_.size());
        slots_.push_back(std::move(s));
    }
    byName_.emplace(key, index);
    return index;
}

Transform* BonePoseBinder::FindBone(std::string_view name, bool forIK) {
    if (name.empty()) return nullptr;
    const int i = SlotFor(name);
    if (i < 0) return nullptr;
    Slot& s = slots_[static_cast<std::size_t>(i)];
    // Once set, the mark stays: a later lookup without forIK does not clear it.
    s.ik = s.ik || forIK;
    return s.bone.get();
}

// Two entries a track: the slot of its bone (-1: no such bone), then 1 when it has the key
// times of the track before it, so the keys found for that one serve it too.
const std::vector<int>& BonePoseBinder::Map(const AnimationClip& clip) {
    auto it = clipMaps_.find(&clip);
    if (it != clipMaps_.end()) return it->second;
    std::vector<int> map;
    const auto& tracks = clip.boneTracks();
    map.reserve(tracks.size() * 2);
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        map.push_back(SlotFor(tracks[k].bone));
        map.push_back(k > 0 && tracks[k].times == tracks[k - 1].times ? 1 : 0);
    }
    // A std::map keeps its entries in place as others are added, so the returned reference stays
    // good until Reset or ForgetClips.
    return clipMaps_.emplace(&clip, std::move(map)).first->second;
}

void BonePoseBinder::BeginFrame() {
    for (Slot& s : slots_) {
        s.value = s.rest;
        s.pos = s.restPos;
        // Commit copies drivenNow into drivenLast, so a bone driven in frame 1 and by no layer in
        // frame 2 is still written in frame 2, at rest, and left alone from frame 3. IK bones have
        // their rotation written every frame; their position follows posLast alone.
        s.touched = s.ik || s.drivenLast;
        s.posTouched = s.posLast;
        s.drivenNow = s.posNow = false;
    }
}

void BonePoseBinder::BeginLayer() { layerSlots_.clear(); }

void BonePoseBinder::Sample(const AnimationClip& clip, float clipSeconds, float weight) {
    if (clip.boneTracks().empty() || weight <= 0.f) return;
    const std::vector<int>& map = Map(clip);
    const auto& tracks = clip.boneTracks();
    std::size_t key = 0;
    float f = 0;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        // Must come before the skip of missing bones: the next track may share these key times and
        // rely on the key and f found here.
        if (!map[k * 2 + 1]) key = BoneSampling::KeyAt(tracks[k].times, clipSeconds, f);
        const int si = map[k * 2];
        if (si < 0) continue;
        Slot& s = slots_[static_cast<std::size_t>(si)];
        // The first sample of a bone in a layer clears its sums. EndLayer is what lowers inLayer,
        // so a sampled layer has to be ended before the next begins, or the old sums would carry
        // over.
        if (!s.inLayer) {
            s.inLayer = true;
            s.sum[0] = s.sum[1] = s.sum[2] = s.sum[3] = 0;
            s.weight = 0;
            s.posSum = Vector3::zero;
            s.posWeight = 0;
            layerSlots_.push_back(si);
        }
        Quaternion q = BoneSampling::Rotation(tracks[k], key, f);
        // Sum on one side of the sphere (the side of what is summed so far, or of the pose).
        const Quaternion ref = s.weight > 0 ? Quaternion(s.sum[0], s.sum[1], s.sum[2], s.sum[3]) : s.value;
        // q and -q are the same rotation but cancel when summed: (0,0,0,1) and (0,0,0,-1) at
        // weight 0.5 each would add up to zero.
        if (Quaternion::Dot(ref, q) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        s.sum[0] += q.x * weight;
        s.sum[1] += q.y * weight;
        s.sum[2] += q.z * weight;
        s.sum[3] += q.w * weight;
        s.weight += weight;
        if (!tracks[k].positions.empty()) {
            Vector3 p = BoneSampling::Position(tracks[k], key, f);
            if (tracks[k].positionsFromRest) {
                // Fits the offset to this rig's bone length: with a rest length of 0.5 and a
                // reference of 0.4 the scale is 1.25, so an offset of 0.04 becomes 0.05.
                const float scale = tracks[k].referenceLength > 0
                                        ? s.restPos.magnitude() / tracks[k].referenceLength
                                        : 1.f;
                p = s.restPos + p * scale;
            }
            s.posSum += p * weight;
            s.posWeight += weight;
        }
    }
}

void BonePoseBinder::EndLayer(float layerWeight, const AvatarMask* mask) {
    for (int si : layerSlots_) {
        Slot& s = slots_[static_cast<std::size_t>(si)];
        // Lowered before the mask test, so that a masked bone also starts afresh in the next
        // layer.
        s.inLayer = false;
        if (mask && !mask->Has(s.name)) continue;
        if (s.weight > 0) {
            const Quaternion layerPose =
                Quaternion::Normalize(Quaternion(s.sum[0], s.sum[1], s.sum[2], s.sum[3]));
            // Clips that cover a bone in part leave the rest to what lies below: a summed weight
            // of 0.3 in a full layer moves it 30% of the way. Sums above 1 count as 1.
            const float t = layerWeight * std::min(s.weight, 1.f);
            s.value = t >= 1.f ? BoneSampling::SlerpWhole(s.value, layerPose) : Quaternion::Slerp(s.value, layerPose, t);
            s.touched = s.drivenNow = true;
        }
        if (s.posWeight > 0) {
            s.pos = Vector3::Lerp(s.pos, s.posSum / s.posWeight, layerWeight * std::min(s.posWeight, 1.f));
            s.posTouched = s.posNow = true;
        }
    }
    layerSlots_.clear();
}

// Which bound bone sits nearest above each one; kept until the hierarchy changes or a bone
// is bound.
void BonePoseBinder::FindBonesAbove() {
    const std::uint64_t now = Transform::hierarchyChanges();
    if (now == aboveFoundAt_ && slots_.size() == aboveFoundFor_) return;
    aboveFoundAt_ = now;
    aboveFoundFor_ = slots_.size();
    std::unordered_map<const Transform*, int> index;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (const Transform* t = slots_[i].bone.get()) index.emplace(t, static_cast<int>(i));
    }
    const Transform* owner = owner_->transform();
    for (Slot& s : slots_) {
        s.above = -1;
        const Transform* t = s.bone.get();
        // The owner may itself be a bound bone, so it is looked up before the walk stops there;
        // nothing above it counts.
        for (const Transform* p = t && t != owner ? t->parent() : nullptr; p; p = p->parent()) {
            if (const auto it = index.find(p); it != index.end()) {
                s.above = it->second;
                break;
            }
            if (p == owner) break;
        }
    }
}

// Follows the links from one bound bone to the next above it. Slots stand in binding order, so a
// parent bound later is not yet marked when its child is tested; the child is then simply written.
bool BonePoseBinder::WrittenAboveThisPass(const Slot& s) const {
    for (int j = s.above; j >= 0; j = slots_[static_cast<std::size_t>(j)].above) {
        if (slots_[static_cast<std::size_t>(j)].writtenPass == pass_) return true;
    }
    return false;
}

// A bone that gets the very value it holds (a hand or toe no clip moves) is left alone when it
// or a bone above it was already written in this pass: that write has made its branch new
// for everything that reads it (caches, physics, culling), so writing it again shows nobody
// anything. Otherwise it is written as ever, so its branch still reads as moved.
void BonePoseBinder::Commit() {
    FindBonesAbove();
    // The count is 1 in the first Commit, so a new slot's writtenPass of 0 matches no pass.
    ++pass_;
    for (Slot& s : slots_) {
        s.drivenLast = s.drivenNow;
        s.posLast = s.posNow;
        if (!s.touched && !s.posTouched) continue;
        Transform* t = s.bone.get();
        if (!t) continue;
        if (s.posTouched) {
            const Vector3 now = t->localPosition();
            const bool same = std::memcmp(&now, &s.pos, sizeof now) == 0;
            if (!same || !WrittenAboveThisPass(s)) {
                t->SetLocalPosition(s.pos);
                s.writtenPass = pass_;
            }
        }
        if (s.touched) {
            const Quaternion held = t->localRotation();
            const Quaternion wanted = s.value.normalized();  // what SetLocalRotation keeps
            const bool same = std::memcmp(&held, &wanted, sizeof held) == 0;
            // A position written just above already marks this bone, so an unchanged rotation
            // needs no write of its own.
            if (!same || (s.writtenPass != pass_ && !WrittenAboveThisPass(s))) {
                t->SetLocalRotation(s.value);
                s.writtenPass = pass_;
            }
        }
    }
}

Quaternion BonePoseBinder::RestRotationToOwner(const Transform* bone) const {
    Quaternion q = Quaternion::identity;
    for (const Transform* t = bone; t && t != owner_->transform(); t = t->parent()) {
        Quaternion local = t->localRotation();
        for (const Slot& s : slots_) {
            if (s.bone.Raw() == t) {
                local = s.rest;
                break;
            }
        }
        // Walking upwards, each parent goes on the left: for a hand under an arm under the owner
        // the result is arm * hand. The owner's own rotation is left out, and the owner itself or
        // null gives identity.
        q = local * q;
    }
    return q;
}
