// The audio mixer: named groups that sounds play through, each with a volume in decibels
// under its parent's, and exposed float parameters that set a group's volume by name. The
// game has one mixer, `Main()`: "Master" with "Music" and "SFX" below it, exposing
// "volume_music" and "volume_sfx". Parameters are read live, so a change is heard at once
// in sounds that are already playing.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Fields.h"

namespace Engine {

class AudioMixer {
public:
    // At or below this level a group is silent.
    static constexpr float SilentDecibels = -80.0f;
    // The loudest a group may be set to.
    static constexpr float MaxDecibels = 20.0f;
    static constexpr const char* MasterGroup = "Master";

    struct GroupLayout {
        std::string Name;
        std::string Parent;  // empty for the top group
    };
    struct ParameterLayout {
        std::string Name;
        std::string Group;
    };

    // Groups are listed parents first.
    AudioMixer(std::string name, std::vector<GroupLayout> groups,
               std::vector<ParameterLayout> parameters);

    // The game's mixer.
    static AudioMixer& Main();

    // 10^(dB / 20); 0 at or below SilentDecibels.
    static float DecibelsToGain(float decibels);

    const std::string& Name() const { return _name; }
    bool HasGroup(const std::string& group) const;
    std::vector<std::string> GroupNames() const;

    // Sets an exposed parameter (clamped to SilentDecibels..MaxDecibels); false, with an error
    // logged, when the mixer exposes no parameter of that name.
    bool SetFloat(const std::string& parameter, float decibels);
    // The parameter's current value; false when it is not exposed.
    bool GetFloat(const std::string& parameter, float& decibels) const;
    // Every group back at 0 dB.
    void ResetVolumes();

    // The linear gain of a group: its volume times that of every group above it; 0 for an
    // unknown group.
    float GroupGain(const std::string& group) const;

private:
    struct Group {
        std::string Parent;
        float Decibels = 0.0f;
    };
    std::string _name;
    std::map<std::string, Group> _groups;
    std::map<std::string, std::string> _parameters;  // parameter -> group
};

// Content fields naming a mixer: "Main", or null for none.
template <>
struct FieldTraits<AudioMixer*> {
    static void Load(const Json& j, AudioMixer*& v, LoadContext& ctx);
    static Json Dump(AudioMixer* const& v) { return v ? Json(v->Name()) : Json(nullptr); }
};

}  // namespace Engine
