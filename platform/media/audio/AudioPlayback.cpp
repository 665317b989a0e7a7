/*
 * Tracks sounds as voices whose end follows from game time, with the device as a mere mirror. Play
 * stores a voice, adds it to the record and asks MixerOutput for a channel; getting none changes
 * nothing in the tracking. Queries work out gains afresh from the voice and the mixer, while
 * Update, run at the end of each frame, removes finished voices and passes changed gains to their
 * channels. All calls share one State, and Install hooks up the frame step once.
 */
#include "platform/media/audio/AudioPlayback.h"

#include <algorithm>
#include <map>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneDump.h"
#include "platform/engine/Time.h"
#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/MixerOutput.h"

namespace Engine {
namespace {

// Start and the clip's length decide when a voice ends, whatever the device is doing. Channel
// stays -1 for a voice the device does not carry. The initial DeviceGain of -1 is below any gain a
// voice can have.
struct Voice {
    AudioClip Clip;
    std::string Group;
    float Volume = 0.0f;
    bool Loop = false;
    double Start = 0.0;
    int Channel = -1;
    float DeviceGain = -1.0f;  // the gain last given to the channel
};

// Voices is ordered by id, and ids only grow, so walking it goes from oldest to newest. NextId is
// raised before use, which keeps 0 free to mean no voice.
struct State {
    bool Installed = false;
    AudioPlayback::VoiceId NextId = 0;
    std::map<AudioPlayback::VoiceId, Voice> Voices;
    std::deque<PlayedSound> Record;
};

State& Playback() {
    static State state;
    return state;
}

// A clip of 1.5 seconds started at 10.0 counts as ended from 11.5 on. A clip of length 0 has ended
// as soon as it starts, unless it loops.
bool PlayedOut(const Voice& voice) {
    return !voice.Loop && Time::GameTimeDouble() >= voice.Start + voice.Clip.Length();
}

float GainOfVoice(const Voice& voice) {
    return voice.Volume * AudioMixer::Main().GroupGain(voice.Group);
}

// Also hides a voice that has run out but that Update has not removed yet, so the answer does not
// depend on where in the frame it is asked. The pointer holds until the voice is erased.
const Voice* Find(AudioPlayback::VoiceId id) {
    auto& voices = Playback().Voices;
    auto it = voices.find(id);
    return it == voices.end() || PlayedOut(it->second) ? nullptr : &it->second;
}

Json DumpRecord() {
    Json sounds = Json::array();
    for (const auto& sound : Playback().Record) {
        sounds.push_back({{"time", sound.Time},
                          {"clip", sound.Clip},
                          {"group", sound.Group},
                          {"source", sound.Source},
                          {"volume", sound.Volume},
                          {"gain", sound.Gain},
                          {"loop", sound.Loop}});
    }
    return sounds;
}

}  // namespace

void AudioPlayback::Install() {
    auto& state = Playback();
    // Play and OpenDevice both come through here; without the guard each call would add another
    // frame step and dump section.
    if (state.Installed) {
        return;
    }
    state.Installed = true;
    FrameLoop::AddStage(FrameStage::EndOfFrame, [] { Update(); });
    SceneDump::AddSection("sounds", DumpRecord);
}

bool AudioPlayback::OpenDevice() {
    Install();
    if (MixerOutput::IsOpen()) {
        return true;
    }
    std::string error;
    if (!MixerOutput::Open(error)) {
        Log::Info("No sound device, sounds are tracked but not heard: " + error);
        return false;
    }
    Log::Info("Sound device opened");
    return true;
}

void AudioPlayback::CloseDevice() {
    for (auto& [id, voice] : Playback().Voices) {
        // Channel numbers mean nothing once the device closes. Left in place, they could steer
        // another sound's channel after it is opened again. The voices themselves go on being
        // tracked, but do not return to the device.
        voice.Channel = -1;
    }
    MixerOutput::Close();
}

bool AudioPlayback::HasDevice() {
    return MixerOutput::IsOpen();
}

// An empty clip returns before anything is recorded. Otherwise the voice is tracked even if the
// device has no channel for it.
AudioPlayback::VoiceId AudioPlayback::Play(const AudioClip& clip, const std::string& group,
                                           float volume, bool loop, const std::string& source) {
    if (!clip) {
        return 0;
    }
    Install();
    auto& state = Playback();
    Voice voice;
    voice.Clip = clip;
    voice.Group = group;
    if (!AudioMixer::Main().HasGroup(group)) {
        Log::Error("Unknown audio mixer group \"" + group + "\" on " + source +
                   ", playing through Master");
        voice.Group = AudioMixer::MasterGroup;
    }
    voice.Volume = std::clamp(volume, 0.0f, 1.0f);
    voice.Loop = loop;
    voice.Start = Time::GameTimeDouble();
    // Worked out once, so that the device, the voice and the record all hold the same starting
    // gain.
    const float gain = GainOfVoice(voice);
    voice.Channel = MixerOutput::Start(clip, gain, loop);
    voice.DeviceGain = gain;

    state.Record.push_back(
        {voice.Start, clip.Path(), voice.Group, source, voice.Volume, gain, loop});
    // One sound is added per call, so dropping one is enough: the 1001st pushes out the oldest.
    if (state.Record.size() > RecordLimit) {
        state.Record.pop_front();
    }
    const VoiceId id = ++state.NextId;
    state.Voices.emplace(id, std::move(voice));
    return id;
}

// Takes the voice out of tracking at once. An id of 0, or of a voice already gone, does nothing,
// so callers need not check first.
void AudioPlayback::Stop(VoiceId id) {
    auto& voices = Playback().Voices;
    if (auto it = voices.find(id); it != voices.end()) {
        MixerOutput::Stop(it->second.Channel);
        voices.erase(it);
    }
}

bool AudioPlayback::IsPlaying(VoiceId id) {
    return Find(id) != nullptr;
}

void AudioPlayback::SetVolume(VoiceId id, float volume) {
    auto& voices = Playback().Voices;
    if (auto it = voices.find(id); it != voices.end()) {
        // Only stored here: GainOf shows the change immediately, the device gets it at the next
        // Update.
        it->second.Volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

float AudioPlayback::GainOf(VoiceId id) {
    const Voice* voice = Find(id);
    return voice ? GainOfVoice(*voice) : 0.0f;
}

int AudioPlayback::ChannelOf(VoiceId id) {
    const Voice* voice = Find(id);
    return voice ? voice->Channel : -1;
}

std::vector<PlayingSound> AudioPlayback::Playing() {
    std::vector<PlayingSound> playing;
    for (const auto& [id, voice] : Playback().Voices) {
        if (!PlayedOut(voice)) {
            playing.push_back({id, voice.Clip.Path(), voice.Group, GainOfVoice(voice), voice.Loop});
        }
    }
    return playing;
}

const std::deque<PlayedSound>& AudioPlayback::Played() {
    return Playback().Record;
}

// Sounds pushed out of the record by RecordLimit, or cleared from it, no longer count.
size_t AudioPlayback::CountPlayed(const std::string& clipPath) {
    const auto& record = Playback().Record;
    return static_cast<size_t>(
        std::count_if(record.begin(), record.end(),
                      [&clipPath](const PlayedSound& s) { return s.Clip == clipPath; }));
}

void AudioPlayback::ClearRecord() {
    Playback().Record.clear();
}

namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Media.AudioPlayback", [] { AudioPlayback::Reset(); });

}  // namespace

// Leaves the device open and the frame step installed. NextId also runs on, so an id kept from
// before the reset cannot match a later sound.
void AudioPlayback::Reset() {
    auto& state = Playback();
    for (auto& [id, voice] : state.Voices) {
        MixerOutput::Stop(voice.Channel);
    }
    state.Voices.clear();
    state.Record.clear();
}

void AudioPlayback::Update() {
    auto& voices = Playback().Voices;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& voice = it->second;
        if (PlayedOut(voice)) {
            // Released, not stopped: the device may lag a little behind game time, and a stop
            // would cut off the end of the sound.
            MixerOutput::Release(voice.Channel);
            it = voices.erase(it);
            continue;
        }
        const float gain = GainOfVoice(voice);
        // Comparing with the last gain sent limits device calls to real changes, whether they come
        // from the voice or from the mixer.
        if (voice.Channel >= 0 && gain != voice.DeviceGain) {
            MixerOutput::SetGain(voice.Channel, gain);
            voice.DeviceGain = gain;
        }
        ++it;
    }
}

}  // namespace Engine
