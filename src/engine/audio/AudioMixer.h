#pragma once

// A mixer: a tree of groups under "Master" and the float parameters it exposes by name
// ("Vol" on a group's volume in dB, "MyPitch" and "MasterPitch" on a group's pitch). Content
// builds the mixers and routes sources to their groups; the game turns the exposed knobs.
//
//   auto mixer = AudioMixer::Create("World");
//   auto sfx = mixer->AddGroup("SFX");
//   mixer->ExposeParameter("Vol", mixer->master(), AudioMixerProperty::Volume);
//   mixer->SetFloat("Vol", -80);   // the whole mixer falls silent

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AudioMixerGroup;

enum class AudioMixerProperty { Volume, Pitch };

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string_view name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return master_; }

    // A new group under `parent` (the master when null or from another mixer).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string_view name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose path ("Master/SFX/Cars") contains `subPath`, in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    // Publishes a group's volume (dB) or pitch (factor) under `name`; false if the name is
    // taken or the group is not this mixer's.
    bool ExposeParameter(std::string_view name, const std::shared_ptr<AudioMixerGroup>& group,
                         AudioMixerProperty property);
    // Sets an exposed parameter; an unknown name logs an error and returns false.
    bool SetFloat(std::string_view name, float value);
    // The current value, or nullopt for a name that is not exposed.
    std::optional<float> GetFloat(std::string_view name) const;
    // Back to the value the group had when the parameter was exposed.
    bool ClearFloat(std::string_view name);

private:
    struct Parameter {
        std::shared_ptr<AudioMixerGroup> group;
        AudioMixerProperty property;
        float initial;
    };
    explicit AudioMixer(std::string_view name) : name_(name) {}
    std::string PathOf(const AudioMixerGroup& g) const;
    bool Owns(const AudioMixerGroup* g) const;

    std::string name_;
    std::shared_ptr<AudioMixerGroup> master_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter, std::less<>> parameters_;
};
