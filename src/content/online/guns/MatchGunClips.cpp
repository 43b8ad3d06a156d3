// The match rigs' animator graphs. Every clip keys the model's whole pose and every moving
// part it or a sibling clip touches, so a clip cut short never leaves a part out of place.
// Clip seconds below; event times are shares of the clip.

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/online/guns/MatchGunParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"

namespace MatchGunParts {
namespace {

using Keys = std::vector<std::pair<float, float>>;  // (seconds, offset from rest)

// One animated property of one object: its path below the animator, the property name, and the
// value it has when nothing moves. Clip keys are offsets added to that value.
struct Channel {
    std::string path, property;
    float rest;
};

// The channels of one rig: the model's pose and the moving parts its action uses.
std::vector<Channel> Channels(const Motion& m) {
    // These six are keyed for every action. The angles rest at 0, so the model is taken to be
    // unrotated at rest, while its position rests wherever the motion says.
    std::vector<Channel> c = {{"Model", "localPosition.x", m.rest.x},   {"Model", "localPosition.y", m.rest.y},
                              {"Model", "localPosition.z", m.rest.z},   {"Model", "localEulerAngles.x", 0.f},
                              {"Model", "localEulerAngles.y", 0.f},     {"Model", "localEulerAngles.z", 0.f}};
    // A part belongs here if any clip of the action moves it. The bolt, for example, moves in both
    // Shoot and Reload, and Idle must hold it still.
    switch (m.action) {
        case Action::Auto:
        case Action::Marksman:
            c.push_back({"Model/Magazine", "localPosition.y", m.magazinePivot.y});
            break;
        case Action::Pistol:
            c.push_back({"Model/Magazine", "localPosition.y", m.magazinePivot.y});
            c.push_back({"Model/Slide", "localPosition.z", m.slidePivot.z});
            break;
        case Action::BoltAction:
            c.push_back({"Model/Magazine", "localPosition.y", m.magazinePivot.y});
            c.push_back({"Model/Bolt", "localPosition.z", m.boltPivot.z});
            c.push_back({"Model/Bolt", "localEulerAngles.z", 0.f});
            break;
        case Action::Pump:
            c.push_back({"Model/Pump", "localPosition.z", m.pumpPivot.z});
            break;
        case Action::DoubleBarrel:
            c.push_back({"Model/Break", "localEulerAngles.x", 0.f});
            break;
        case Action::Revolver:
            c.push_back({"Model/Cylinder", "localEulerAngles.z", 0.f});
            break;
        // Slap, Throw, Minigun and Launcher have no separate moving part; their clips move only
        // the whole model.
        default:
            break;
    }
    return c;
}

// Collects keys per channel, then turns them into a clip. Make walks the channel list and not the
// keys, so a channel without keys is held at rest, and a key whose path or property is absent from
// Channels has no effect.
class ClipMaker {
public:
    ClipMaker(const Motion& m, std::string name, float seconds, bool loop = false)
        : channels_(Channels(m)), clip_(AnimationClip::Create(std::move(name), seconds, loop)), length_(seconds) {}

    // Key times are in seconds. Keying the same channel twice replaces the earlier keys and does
    // not merge them, which matters for callers that add poses after Kick.
    ClipMaker& Key(const std::string& path, const std::string& property, Keys keys) {
        keyed_[path + "." + property] = std::move(keys);
        return *this;
    }
    ClipMaker& Pose(const char* property, Keys keys) { return Key("Model", property, std::move(keys)); }
    // Goes straight to the clip, timed as a share from 0 to 1, unlike the seconds used by Key and
    // Pose.
    ClipMaker& Event(float share, const char* hook) {
        clip_->AddEvent(share, hook);
        return *this;
    }

    // Call once per maker, since each call would add the curves to the same clip again.
    std::shared_ptr<AnimationClip> Make() {
        for (const Channel& c : channels_) {
            auto found = keyed_.find(c.path + "." + c.property);
            AnimationCurve curve = AnimationCurve::Constant(0.f, length_, c.rest);
            if (found != keyed_.end()) {
                std::vector<Keyframe> k;
                // Times past the end are pulled back to it: in a 0.57 s clip a key at 0.6 lands on
                // 0.57. Values become absolute here, so a slide resting at 0.1 with an offset of
                // -0.035 is keyed at 0.065.
                for (const auto& [t, v] : found->second) k.push_back({std::min(t, length_), c.rest + v, 0.f, 0.f});
                curve = AnimationCurve(std::move(k));
            }
            clip_->AddCurve<Transform>(c.path, c.property, std::move(curve));
        }
        return clip_;
    }

private:
    std::vector<Channel> channels_;
    // Indexed by path and property joined with a dot, such as "Model/Slide.localPosition.z". Key
    // and Make must build the string the same way.
    std::map<std::string, Keys> keyed_;
    std::shared_ptr<AnimationClip> clip_;
    float length_;
};

bool Heavy(Action a) { return a == Action::Minigun || a == Action::Launcher; }

// The first and last keys are equal, so the loop closes without a jump.
std::shared_ptr<AnimationClip> Idle(const Motion& m) {
    // A slow breath: the gun rises and settles by a few millimetres.
    return ClipMaker(m, "Idle", 3.f, true)
        .Pose("localPosition.y", {{0.f, 0.f}, {1.5f, 0.004f}, {3.f, 0.f}})
        .Pose("localEulerAngles.x", {{0.f, 0.f}, {1.5f, -0.4f}, {3.f, 0.f}})
        .Make();
}

std::shared_ptr<AnimationClip> WeaponIn(const Motion& m) {
    // The pose keys scale with this length. At 0.45 s the gun has covered most of its 0.24 rise by
    // about 0.29 s and spends the rest settling.
    const float len = Heavy(m.action) ? 0.6f : m.action == Action::Pistol ? 0.35f : 0.45f;
    return ClipMaker(m, "Weapon In", len)
        .Pose("localPosition.y", {{0.f, -0.24f}, {len * 0.65f, -0.012f}, {len, 0.f}})
        .Pose("localEulerAngles.x", {{0.f, 48.f}, {len * 0.65f, 4.f}, {len, 0.f}})
        .Pose("localEulerAngles.z", {{0.f, -18.f}, {len * 0.7f, -2.f}, {len, 0.f}})
        .Make();
}

// The kick of one shot: the muzzle climbs and the gun comes back into the shoulder.
ClipMaker& Kick(ClipMaker& c, const Motion& m, float settle, float push = 1.f) {
    // The kick is a climb in degrees and also adds to the backward travel: a kick of 2 gives 0.02,
    // or 0.03 with a push of 1.5. Push leaves the climb alone.
    const float back = (0.012f + m.kick * 0.004f) * push;
    // Full recoil is already there at time 0, so the shot snaps back and then eases out over the
    // settle time. Callers may still key x and y position or the other two angles without
    // overwriting this.
    c.Pose("localPosition.z", {{0.f, -back}, {settle, 0.f}});
    c.Pose("localEulerAngles.x", {{0.f, -m.kick}, {settle * 0.5f, -m.kick * 0.4f}, {settle, 0.f}});
    return c;
}

// Builds the clip for the "Shoot" state whatever the action, including the ones named "Slap" and
// "Throw". Auto alone leaves the switch and uses the short clip at the end.
std::shared_ptr<AnimationClip> Shoot(const Motion& m) {
    switch (m.action) {
        // The hand draws back to one side, turned 35 degrees, then sweeps across to the other at
        // -50. No event is attached to this clip.
        case Action::Slap: {
            const float len = 0.45f;
            return ClipMaker(m, "Slap", len)
                .Pose("localPosition.x", {{0.f, 0.f}, {0.1f, 0.04f}, {0.22f, -0.16f}, {len, 0.f}})
                .Pose("localPosition.z", {{0.f, 0.f}, {0.2f, 0.1f}, {len, 0.f}})
                .Pose("localEulerAngles.y", {{0.f, 0.f}, {0.1f, 35.f}, {0.24f, -50.f}, {len, 0.f}})
                .Pose("localEulerAngles.z", {{0.f, 0.f}, {0.22f, -25.f}, {len, 0.f}})
                .Make();
        }
        case Action::Throw: {
            // The release at share 0.45 falls at about 0.43 s, where the z keys put the hand
            // furthest forward; move one and the other must follow. The closing LoadMagazine
            // readies the next item without going through the Reload clip.
            const float len = 0.95f;
            // Wind up, let go at 0.45 of the clip, follow through, and the next one comes up.
            return ClipMaker(m, "Throw", len)
                .Pose("localPosition.z", {{0.f, 0.f}, {0.28f, -0.16f}, {0.43f, 0.2f}, {0.6f, 0.05f}, {len, 0.f}})
                .Pose("localPosition.y", {{0.f, 0.f}, {0.28f, 0.13f}, {0.43f, 0.06f}, {0.62f, -0.3f}, {0.8f, -0.2f}, {len, 0.f}})
                .Pose("localEulerAngles.x", {{0.f, 0.f}, {0.28f, 40.f}, {0.43f, -35.f}, {0.62f, 30.f}, {len, 0.f}})
                .Event(0.45f, "SpawnGrenade")
                .Event(1.f, "LoadMagazine")
                .Make();
        }
        case Action::Pistol: {
            // Nine tenths of the shot gap, within limits: a gap of 0.15 s gives 0.135 s, while 0.3
            // s is held to 0.18 s. The slide starts fully back and is home at 70 percent of that.
            const float len = std::clamp(m.timeGap * 0.9f, 0.08f, 0.18f);
            ClipMaker c(m, "Shoot", len);
            Kick(c, m, len);
            return c.Key("Model/Slide", "localPosition.z", {{0.f, -0.035f}, {len * 0.7f, 0.f}})
                .Event(0.02f, "DropShell")
                .Event(0.02f, "PlayShellSound")
                .Make();
        }
        case Action::BoltAction: {
            // The kick is over by 0.2 s, before the hand works the bolt: turned up by 0.32, back
            // by 0.44, forward by 0.56, turned down by 0.66. The shares match these seconds: 0.27
            // is about 0.26 s as the bolt starts to turn, and 0.47 is about 0.45 s with the bolt
            // just past its rearmost point.
            const float len = 0.95f;
            ClipMaker c(m, "Shoot", len);
            Kick(c, m, 0.2f, 1.6f);
            return c.Key("Model/Bolt", "localEulerAngles.z", {{0.f, 0.f}, {0.25f, 0.f}, {0.32f, 70.f}, {0.58f, 70.f}, {0.66f, 0.f}})
                .Key("Model/Bolt", "localPosition.z", {{0.f, 0.f}, {0.32f, 0.f}, {0.44f, -0.065f}, {0.56f, 0.f}})
                .Pose("localEulerAngles.z", {{0.f, 0.f}, {0.25f, 0.f}, {0.4f, 8.f}, {0.7f, 0.f}})
                .Event(0.27f, "PlayBulletPump")
                .Event(0.47f, "DropShell")
                .Event(0.47f, "PlayShellSound")
                .Make();
        }
        case Action::Pump: {
            // The keys are laid out for the full 0.85 s, where the shell event at share 0.52 comes
            // at 0.44 s, with the pump fully back. A gap under about 0.89 s shortens the clip.
            const float len = std::min(0.85f, m.timeGap * 0.95f);
            ClipMaker c(m, "Shoot", len);
            Kick(c, m, 0.2f, 1.5f);
            return c.Key("Model/Pump", "localPosition.z", {{0.f, 0.f}, {0.3f, 0.f}, {0.44f, -0.075f}, {0.6f, 0.f}})
                .Pose("localEulerAngles.z", {{0.f, 0.f}, {0.3f, 0.f}, {0.44f, 6.f}, {0.65f, 0.f}})
                .Event(0.35f, "PlayBulletPump")
                .Event(0.52f, "DropShell")
                .Event(0.52f, "PlayShellSound")
                .Make();
        }
        case Action::DoubleBarrel:
        case Action::Marksman:
        case Action::Revolver: {
            // These three need no hand work between shots. Only the marksman rifle drops a case
            // here; the other two drop theirs in Reload.
            const float len = m.action == Action::Marksman ? 0.28f : 0.32f;
            ClipMaker c(m, "Shoot", len);
            Kick(c, m, len, m.action == Action::Marksman ? 1.2f : 1.5f);
            // A sixth of a turn per shot, matching the six rounds loaded in Reload.
            if (m.action == Action::Revolver) c.Key("Model/Cylinder", "localEulerAngles.z", {{0.f, 0.f}, {0.1f, 60.f}});
            if (m.action == Action::Marksman) c.Event(0.02f, "DropShell").Event(0.02f, "PlayShellSound");
            return c.Make();
        }
        case Action::Launcher: {
            const float len = 0.6f;
            ClipMaker c(m, "Shoot", len);
            // Three times the usual backward travel: a kick of 2 moves the gun back 0.06. There is
            // no case to drop.
            Kick(c, m, len, 3.f);
            return c.Make();
        }
        case Action::Minigun: {
            // Shots come every 0.05 s: a shiver, and a case out of the side each time.
            const float len = 0.05f;
            // Kick is not used, as its climb would start over twenty times a second. The 0.05 in
            // the event is a share, so the case drops 2.5 ms in.
            return ClipMaker(m, "Shoot", len)
                .Pose("localPosition.z", {{0.f, -0.008f}, {len, 0.f}})
                .Pose("localPosition.x", {{0.f, 0.002f}, {len, 0.f}})
                .Event(0.05f, "DropShell")
                .Make();
        }
        case Action::Auto:
            break;
    }
    // A gap of 0.1 s gives a 0.09 s clip, so the kick has settled before the next shot; long gaps
    // are held to 0.14 s.
    const float len = std::clamp(m.timeGap * 0.9f, 0.06f, 0.14f);
    ClipMaker c(m, "Shoot", len);
    Kick(c, m, len);
    return c.Event(0.02f, "DropShell").Event(0.02f, "PlayShellSound").Make();
}

// Every key is a fraction of the reload time, so the moves stretch with it and stay in step with
// the events, which are shares already. With 2 s, a key at L * 0.3 falls at 0.6 s, just like an
// event at 0.3.
std::shared_ptr<AnimationClip> Reload(const Motion& m) {
    const float L = m.reloadSeconds;
    ClipMaker c(m, "Reload", L);
    c.Event(0.01f, "PlayReload");
    switch (m.action) {
        case Action::Slap:
        case Action::Throw:
            // Nothing to load by hand: a shake of the hand, then ready.
            c.Pose("localPosition.y", {{0.f, 0.f}, {L * 0.5f, -0.03f}, {L, 0.f}});
            break;
        // The barrels are fully open at 0.22, and the cases drop at 0.25. They close by 0.86, and
        // the gun dips 2 degrees past level at 0.88 before it settles.
        case Action::DoubleBarrel:
            c.Key("Model/Break", "localEulerAngles.x", {{0.f, 0.f}, {L * 0.12f, 0.f}, {L * 0.22f, 32.f}, {L * 0.78f, 32.f}, {L * 0.86f, 0.f}})
                .Pose("localEulerAngles.x", {{0.f, 0.f}, {L * 0.2f, -12.f}, {L * 0.75f, -12.f}, {L * 0.88f, 2.f}, {L, 0.f}})
                .Pose("localEulerAngles.z", {{0.f, 0.f}, {L * 0.2f, 20.f}, {L * 0.8f, 20.f}, {L, 0.f}})
                .Pose("localPosition.y", {{0.f, 0.f}, {L * 0.2f, -0.03f}, {L * 0.8f, -0.03f}, {L, 0.f}})
                .Event(0.25f, "DropShell");
            break;
        // The pump starts back at 0.84, the same share as its sound; both come after the gun has
        // begun to roll upright from 0.78.
        case Action::Pump:
            // Port up, four shells pushed in, the pump racked at the end.
            c.Pose("localEulerAngles.z", {{0.f, 0.f}, {L * 0.12f, 38.f}, {L * 0.78f, 38.f}, {L * 0.9f, 0.f}})
                .Pose("localPosition.y", {{0.f, 0.f}, {L * 0.12f, -0.04f}, {L * 0.3f, -0.05f}, {L * 0.34f, -0.035f},
                                          {L * 0.46f, -0.05f}, {L * 0.5f, -0.035f}, {L * 0.62f, -0.05f}, {L * 0.66f, -0.035f},
                                          {L * 0.78f, -0.04f}, {L * 0.9f, 0.f}})
                .Key("Model/Pump", "localPosition.z", {{0.f, 0.f}, {L * 0.84f, 0.f}, {L * 0.9f, -0.075f}, {L * 0.96f, 0.f}})
                .Event(0.84f, "PlayBulletPump");
            break;
        // The muzzle points up from 0.2 to 0.32, so the shells dropped at 0.3 fall while it is
        // raised. The cylinder ends on 360, the same angle as its rest, so the spin leaves it
        // aligned.
        case Action::Revolver:
            // The cylinder swings out to the left, the empties fall, six go in, it spins shut.
            c.Pose("localEulerAngles.z", {{0.f, 0.f}, {L * 0.15f, -50.f}, {L * 0.8f, -50.f}, {L * 0.92f, 0.f}})
                .Pose("localEulerAngles.x", {{0.f, 0.f}, {L * 0.2f, -35.f}, {L * 0.32f, -35.f}, {L * 0.42f, 10.f}, {L * 0.8f, 10.f}, {L, 0.f}})
                .Pose("localPosition.x", {{0.f, 0.f}, {L * 0.2f, -0.06f}, {L * 0.8f, -0.06f}, {L, 0.f}})
                .Key("Model/Cylinder", "localEulerAngles.z", {{0.f, 0.f}, {L * 0.8f, 0.f}, {L * 0.95f, 360.f}})
                .Event(0.3f, "DropShell");
            break;
        // With no part to move, the gun is lowered and tilted instead, and a short lift at 0.6
        // marks the load going home.
        case Action::Minigun:
        case Action::Launcher:
            c.Pose("localEulerAngles.x", {{0.f, 0.f}, {L * 0.2f, 22.f}, {L * 0.75f, 22.f}, {L, 0.f}})
                .Pose("localEulerAngles.z", {{0.f, 0.f}, {L * 0.2f, 15.f}, {L * 0.75f, 15.f}, {L, 0.f}})
                .Pose("localPosition.y", {{0.f, 0.f}, {L * 0.2f, -0.12f}, {L * 0.55f, -0.14f}, {L * 0.6f, -0.1f}, {L * 0.75f, -0.12f}, {L, 0.f}});
            break;
        // One magazine part plays both the old and the new one: it drops 0.35 by share 0.3, waits
        // there until 0.45, then rises. The last 0.02 goes in between 0.62 and 0.66, as the gun
        // itself is nudged up.
        case Action::Auto:
        case Action::Pistol:
        case Action::BoltAction:
        case Action::Marksman:
            // Tilt, the magazine out and down, a fresh one up and seated, ready.
            c.Pose("localEulerAngles.z", {{0.f, 0.f}, {L * 0.15f, 28.f}, {L * 0.75f, 28.f}, {L * 0.9f, 0.f}})
                .Pose("localEulerAngles.x", {{0.f, 0.f}, {L * 0.15f, 8.f}, {L * 0.62f, 8.f}, {L * 0.68f, 3.f}, {L * 0.9f, 0.f}})
                .Pose("localPosition.y", {{0.f, 0.f}, {L * 0.15f, -0.04f}, {L * 0.62f, -0.04f}, {L * 0.66f, -0.025f}, {L * 0.9f, 0.f}})
                .Key("Model/Magazine", "localPosition.y", {{0.f, 0.f}, {L * 0.18f, 0.f}, {L * 0.3f, -0.35f}, {L * 0.45f, -0.35f},
                                                          {L * 0.62f, -0.02f}, {L * 0.66f, 0.f}});
            // Chambering waits until the magazine is seated at 0.66. The bolt slides only while
            // turned up: it lifts by 0.8, travels back and forward by 0.88, and turns down from
            // 0.9. The pistol racks its slide instead, and the other two add nothing.
            if (m.action == Action::BoltAction) {
                c.Key("Model/Bolt", "localEulerAngles.z", {{0.f, 0.f}, {L * 0.76f, 0.f}, {L * 0.8f, 70.f}, {L * 0.9f, 70.f}, {L * 0.94f, 0.f}})
                    .Key("Model/Bolt", "localPosition.z", {{0.f, 0.f}, {L * 0.8f, 0.f}, {L * 0.84f, -0.065f}, {L * 0.88f, 0.f}})
                    .Event(0.77f, "PlayBulletPump");
            } else if (m.action == Action::Pistol) {
                c.Key("Model/Slide", "localPosition.z", {{0.f, 0.f}, {L * 0.74f, 0.f}, {L * 0.78f, -0.035f}, {L * 0.82f, 0.f}});
            }
            break;
    }
    // The round is in when the clip ends.
    c.Event(1.f, "LoadMagazine");
    return c.Make();
}

}  // namespace

// Builds one rig's state machine, with Idle as the resting state. The triggers "Shoot" and
// "Reload" share their names with the states they start, and callers depend on these strings.
std::shared_ptr<AnimatorController> Graph(const Motion& m, const char* name) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddTrigger("Shoot").AddTrigger("Reload");
    auto& l = c->AddLayer("Base");
    l.AddState("Idle", Idle(m));
    // No transition leads into this state, so it has to be played by name when the gun is drawn.
    // It leaves by itself once the clip has run through.
    l.AddState("Weapon In", WeaponIn(m)).AddExitTransition().ExitTime(1.f).Duration(0.05f);
    // Shoot before Reload: the last round's shot and its reload come in one frame, and the
    // shot's kick plays first, then the reload takes over.
    l.AddState("Shoot", Shoot(m)).AddExitTransition().ExitTime(1.f).Duration(0.04f);
    // No blend in: the clip opens at full recoil, and even a short blend would swallow much of a
    // kick lasting around a tenth of a second.
    l.AddAnyStateTransition("Shoot").If("Shoot").Duration(0.f);
    l.AddState("Reload", Reload(m)).AddExitTransition().ExitTime(1.f).Duration(0.05f);
    l.AddAnyStateTransition("Reload").If("Reload").Duration(0.04f);
    l.DefaultState("Idle");
    return c;
}

}  // namespace MatchGunParts
