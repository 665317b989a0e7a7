// The sound device through SDL_mixer: each playing sound holds one mixing channel, loops
// included (music is a looping sound like any other, so a one-shot never takes its channel).
// Clips are decoded on first play and kept until the device closes.
#pragma once

#include <string>

#include "platform/media/audio/AudioClip.h"

namespace Engine {

class MixerOutput {
public:
    static constexpr int Frequency = 44100;
    static constexpr int ChannelCount = 32;

    // False with `error` when there is no device to open.
    static bool Open(std::string& error);
    static void Close();
    static bool IsOpen();

    // Starts the clip at `gain` (0..1) on a free channel; -1 when it cannot be heard (no
    // device, every channel busy, or a file the decoder refuses, which is logged once).
    static int Start(const AudioClip& clip, float gain, bool loop);
    static void SetGain(int channel, float gain);
    // Stops at once, with a few milliseconds of fade so that the cut does not click.
    static void Stop(int channel);
    // Hands the channel back while its sound plays out to its natural end.
    static void Release(int channel);
    // The gain the channel is set to, for tests; -1 for a channel that is not held.
    static float ChannelGain(int channel);
};

}  // namespace Engine
