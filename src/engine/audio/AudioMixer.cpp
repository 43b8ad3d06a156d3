/*
 * Keeps a tree of mixer groups under one master and lets callers drive a group's volume or pitch
 * through a named parameter. Create makes the master, AddGroup hangs further groups below it, and
 * ExposeParameter ties a name to one property of a group. SetFloat, GetFloat and ClearFloat then
 * look up that name and go straight to the group, which holds the current value.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/audio/AudioMixerGroup.h"

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string_view name) {
    std::shared_ptr<AudioMixer> m(new AudioMixer(name));
    // The mixer must already be in a shared_ptr here, since it hands itself to the group.
    m->master_ = std::make_shared<AudioMixerGroup>("Master", nullptr, m);
    m->groups_.push_back(m->master_);
    return m;
}

bool AudioMixer::Owns(const AudioMixerGroup* g) const {
    return std::any_of(groups_.begin(), groups_.end(), [g](const auto& o) { return o.get() == g; });
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string_view name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // A null parent or one from another mixer falls back to the master, so the new group joins
    // this mixer's tree.
    if (!parent || !Owns(parent.get())) parent = master_;
    auto g = std::make_shared<AudioMixerGroup>(name, std::move(parent), weak_from_this());
    groups_.push_back(g);
    return g;
}

std::string AudioMixer::PathOf(const AudioMixerGroup& g) const {
    std::string path = g.name();
    for (const AudioMixerGroup* p = g.parent().get(); p; p = p->parent().get()) {
        path = p->name() + "/" + path;
    }
    return path;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_) {
        // Matches any part of the path, so a group's name also finds the groups below it: "Sfx"
        // finds both Master/Sfx and Master/Sfx/Steps.
        if (PathOf(*g).find(subPath) != std::string::npos) out.push_back(g);
    }
    return out;
}

bool AudioMixer::ExposeParameter(std::string_view name, const std::shared_ptr<AudioMixerGroup>& group,
                                 AudioMixerProperty property) {
    if (!group || !Owns(group.get()) || parameters_.contains(name)) return false;
    // Taken when the parameter is exposed, not when the group was made: exposed at -6 dB and later
    // set to -20, ClearFloat sets -6 again.
    const float initial =
        property == AudioMixerProperty::Volume ? group->volumeDb() : group->pitch();
    parameters_.emplace(std::string(name), Parameter{group, property, initial});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Debug::LogErrorF("audio mixer \"", name_, "\" exposes no parameter \"", name, "\"");
        return false;
    }
    Parameter& p = it->second;
    if (p.property == AudioMixerProperty::Volume) p.group->SetVolumeDb(value);
    else p.group->SetPitch(value);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    const Parameter& p = it->second;
    return p.property == AudioMixerProperty::Volume ? p.group->volumeDb() : p.group->pitch();
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    const Parameter& p = it->second;
    if (p.property == AudioMixerProperty::Volume) p.group->SetVolumeDb(p.initial);
    else p.group->SetPitch(p.initial);
    return true;
}
