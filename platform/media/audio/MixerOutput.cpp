/*
 * Drives SDL_mixer and tracks which of its channels belong to a tracked sound. Start decodes a
 * clip if needed, takes a channel that is neither held nor sounding, and marks it held; Stop and
 * Release give it up, with or without a fade. Open must succeed before Start can return a channel,
 * and Close frees every decoded clip. The channel calls ignore numbers out of range, so callers
 * may pass on the -1 of a failed Start.
 */
#include "platform/media/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/engine/Log.h"

namespace Engine {
namespace {

// At 44100 frames per second one buffer lasts about 23 milliseconds.
constexpr int BufferFrames = 1024;
constexpr int StopFadeMilliseconds = 15;

struct State {
    bool Open = false;
    // Decoded clips by clip id; null for a file the decoder refused.
    std::map<std::uint64_t, Mix_Chunk*> Chunks;
    // Indexed by channel. A channel that is not held may still be sounding, through a fade or a
    // tail, so Start asks the mixer as well.
    std::vector<bool> Held;
};

State& Output() {
    static State state;
    return state;
}

// Gains above 1, which the mixer groups allow, are cut to full volume here. With the library's
// maximum of 128, a gain of 0.3 is 38.4 and rounds to 38.
int ToMixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto& chunks = Output().Chunks;
    if (auto it = chunks.find(clip.Id()); it != chunks.end()) {
        return it->second;
    }
    const auto& bytes = clip.Bytes();
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        Log::Error(clip.Path() + ": the sound device cannot decode the sound (" + Mix_GetError() +
                   ")");
    }
    // A null is stored too, so a refused file is neither decoded nor logged again until Close
    // empties the map.
    chunks[clip.Id()] = chunk;
    return chunk;
}

// Held is empty while the device is closed, so every channel is invalid then.
bool ValidChannel(int channel) {
    return channel >= 0 && channel < static_cast<int>(Output().Held.size());
}

}  // namespace

bool MixerOutput::Open(std::string& error) {
    auto& out = Output();
    if (out.Open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, 2, BufferFrames) != 0) {
        // The message is taken before the shutdown calls, which might replace it. They then undo
        // the steps above in reverse, leaving Open free to be tried again.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(ChannelCount);
    out.Held.assign(ChannelCount, false);
    out.Open = true;
    return true;
}

void MixerOutput::Close() {
    auto& out = Output();
    if (!out.Open) {
        return;
    }
    // Every channel must be silent before the chunks are freed, because a playing channel reads
    // from its chunk.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : out.Chunks) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    out.Chunks.clear();
    out.Held.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    out.Open = false;
}

bool MixerOutput::IsOpen() {
    return Output().Open;
}

int MixerOutput::Start(const AudioClip& clip, float gain, bool loop) {
    auto& out = Output();
    if (!out.Open || !clip) {
        return -1;
    }
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) {
        return -1;
    }
    // A released channel may still be playing out its tail; leave it be.
    for (int channel = 0; channel < static_cast<int>(out.Held.size()); ++channel) {
        // A held channel whose sound has already finished is passed over as well, until its owner
        // gives it back.
        if (out.Held[channel] || Mix_Playing(channel)) {
            continue;
        }
        // The volume goes first, so the first samples are already at the right level.
        Mix_Volume(channel, ToMixerVolume(gain));
        // The mixer counts repeats after the first play: -1 repeats forever, 0 plays once.
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
            return -1;
        }
        out.Held[channel] = true;
        return channel;
    }
    return -1;
}

void MixerOutput::SetGain(int channel, float gain) {
    // Without the held test a late call could change the tail of a released sound.
    if (ValidChannel(channel) && Output().Held[channel]) {
        Mix_Volume(channel, ToMixerVolume(gain));
    }
}

void MixerOutput::Stop(int channel) {
    if (ValidChannel(channel) && Output().Held[channel]) {
        Mix_FadeOutChannel(channel, StopFadeMilliseconds);
        // Given up at once, yet the mixer reports the channel as playing until the fade ends, so
        // Start does not take it before then.
        Output().Held[channel] = false;
    }
}

void MixerOutput::Release(int channel) {
    if (ValidChannel(channel)) {
        Output().Held[channel] = false;
    }
}

float MixerOutput::ChannelGain(int channel) {
    if (!ValidChannel(channel) || !Output().Held[channel]) {
        return -1.0f;
    }
    // Passing -1 reads the volume without setting it. The result is in steps of the mixer's scale:
    // a gain of 0.3 comes back as 38 / 128, about 0.297.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace Engine
