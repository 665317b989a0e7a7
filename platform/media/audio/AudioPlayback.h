// What is playing: every sound started, in game time, through a group of the main mixer.
// Sounds are tracked here whether or not there is a sound device, so headless runs and
// tests see exactly what a player would hear: a record of the sounds started (with time,
// group and gain) and the sounds playing now. When the device is open, each playing sound
// is mirrored on it and follows its gain, mixer changes included, every frame.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/media/audio/AudioClip.h"

namespace Engine {

// One sound playing now.
struct PlayingSound {
    std::uint64_t Voice = 0;
    std::string Clip;
    std::string Group;
    float Gain = 0.0f;  // its gain now
    bool Loop = false;
};

// One sound that was started.
struct PlayedSound {
    double Time = 0.0;    // game time at the start
    std::string Clip;     // content path
    std::string Group;    // the mixer group it played through
    std::string Source;   // path of the object that played it
    float Volume = 0.0f;  // the source's volume times the one-shot's scale
    float Gain = 0.0f;    // Volume times the group's gain, when it started
    bool Loop = false;
};

class AudioPlayback {
public:
    using VoiceId = std::uint64_t;
    // The record keeps this many of the latest sounds.
    static constexpr size_t RecordLimit = 1000;

    // Adds the per-frame step and the "sounds" section of scene dumps, once. Playing
    // installs it too.
    static void Install();
    // Opens the sound device (installing first); without one, logs one information line and
    // returns false, and sounds go on being tracked. Never opened headless.
    static bool OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    // Starts a clip through a group of the main mixer (an unknown group is reported and
    // replaced by "Master"); `volume` is 0..1. A voice of 0 for an empty clip.
    static VoiceId Play(const AudioClip& clip, const std::string& group, float volume, bool loop,
                        const std::string& source);
    static void Stop(VoiceId voice);
    // True from the start until the clip's length has passed in game time (forever when
    // looping) or it was stopped.
    static bool IsPlaying(VoiceId voice);
    static void SetVolume(VoiceId voice, float volume);
    // The voice's gain now: its volume times its group's gain; 0 when it is not playing.
    static float GainOf(VoiceId voice);
    // The device channel that carries it; -1 without one.
    static int ChannelOf(VoiceId voice);
    // The sounds playing now, oldest first.
    static std::vector<PlayingSound> Playing();

    static const std::deque<PlayedSound>& Played();
    // How many times a clip was started (by content path), within the record.
    static size_t CountPlayed(const std::string& clipPath);
    static void ClearRecord();
    // Stops every sound and empties the record (a new run or test).
    static void Reset();

    // The per-frame step: ends sounds that have played out, hands their channels back, and
    // brings the device's channel volumes in line with the gains.
    static void Update();
};

}  // namespace Engine
