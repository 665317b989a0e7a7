/*
 * Keeps a volume in decibels for each named group and turns it into linear gain on request. A
 * parameter is just a second name for a group: SetFloat and GetFloat look up the group behind it
 * and write or read its level. GroupGain multiplies the levels from a group up to its top one. No
 * gain is stored, so the next call after a change already gives the new value.
 */
#include "platform/media/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace Engine {

AudioMixer::AudioMixer(std::string name, std::vector<GroupLayout> groups,
                       std::vector<ParameterLayout> parameters)
    : _name(std::move(name)) {
    for (auto& group : groups) {
        // A parent must come before its children, which also keeps the groups a tree.
        if (!group.Parent.empty() && !HasGroup(group.Parent)) {
            // The check sees only groups listed earlier, so a parent listed later, or a group
            // naming itself, ends up here. The group is kept as a top one.
            Log::Error("Audio mixer group " + group.Name +
                       " has an unknown parent: " + group.Parent);
            group.Parent.clear();
        }
        _groups[group.Name] = Group{std::move(group.Parent)};
    }
    for (auto& parameter : parameters) {
        _parameters[parameter.Name] = std::move(parameter.Group);
    }
}

AudioMixer& AudioMixer::Main() {
    // Built on the first call and shared from then on, so volume changes last until they are set
    // again or reset.
    static AudioMixer mixer("Main",
                            {{MasterGroup, ""}, {"Music", MasterGroup}, {"SFX", MasterGroup}},
                            {{"volume_music", "Music"}, {"volume_sfx", "SFX"}});
    return mixer;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(decibels > SilentDecibels)) {
        return 0.0f;
    }
    // 0 dB gives 1, -20 dB gives 0.1, and 20 dB or more gives 10, so a gain may exceed 1.
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

bool AudioMixer::HasGroup(const std::string& group) const {
    return _groups.count(group) > 0;
}

std::vector<std::string> AudioMixer::GroupNames() const {
    std::vector<std::string> names;
    for (const auto& [name, group] : _groups) {
        names.push_back(name);
    }
    return names;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) {
        Log::Error("Audio mixer has no exposed parameter: " + parameter);
        return false;
    }
    // NaN would silence nothing and compare false everywhere; treat it as silence.
    _groups[it->second].Decibels =
        std::isnan(decibels) ? SilentDecibels : std::clamp(decibels, SilentDecibels, MaxDecibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) {
        return false;
    }
    // Written only on success; for an unknown parameter the caller's variable keeps its value.
    decibels = _groups.at(it->second).Decibels;
    return true;
}

void AudioMixer::ResetVolumes() {
    for (auto& [name, group] : _groups) {
        group.Decibels = 0.0f;
    }
}

float AudioMixer::GroupGain(const std::string& group) const {
    float gain = 1.0f;
    auto it = _groups.find(group);
    // Must be told apart before the loop, where reaching the end means the top group was passed.
    // Without it an unknown group would play at full gain.
    if (it == _groups.end()) {
        return 0.0f;
    }
    while (it != _groups.end()) {
        // With Music and Master both at -20 dB the product is 0.1 * 0.1 = 0.01. One silent group
        // on the way up makes the result 0.
        gain *= DecibelsToGain(it->second.Decibels);
        it = it->second.Parent.empty() ? _groups.end() : _groups.find(it->second.Parent);
    }
    return gain;
}

void FieldTraits<AudioMixer*>::Load(const Json& j, AudioMixer*& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
    } else if (j.is_string() && j.get<std::string>() == AudioMixer::Main().Name()) {
        v = &AudioMixer::Main();
    } else {
        // The target pointer is left unchanged on this path.
        ctx.Fail(std::string("the name of an audio mixer (\"") + AudioMixer::Main().Name() + "\")");
    }
}

}  // namespace Engine
