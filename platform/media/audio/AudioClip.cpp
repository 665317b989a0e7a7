/*
 * Loads a sound file and works out its length, rate and channel count without a sound device.
 * LoadRecord picks a reader by the path's extension, reads the encoded bytes into a Data record,
 * and lets ReadWav or ReadOggVorbis fill in the numbers. The accessors read that record through
 * Shared and answer zero or an empty buffer when there is none. Failures travel as text in `error`
 * up to the field loader, which passes them to its context.
 */
#include "platform/media/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

// Held for its initializer alone, which registers the cache clearing during static initialization.
[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Media.AudioClip", [] { AudioClip::ClearCache(); });

}  // namespace

// Bytes stays encoded as read from the file; the other fields are derived from it once, while
// loading, so no accessor has to parse anything.
struct AudioClip::Data : AssetRecord {
    std::vector<unsigned char> Bytes;
    float Length = 0.0f;
    int Frequency = 0;
    int Channels = 0;
};

namespace {

// Compares from the back and ignores case, so "Sounds/Click.WAV" matches ".wav". The size test
// comes first because the comparison would otherwise run past the start of a short text. The casts
// keep negative chars out of tolower, where they are undefined.
bool EndsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() &&
           std::equal(s.rbegin(), s.rend(), text.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Goes from the highest byte down, shifting the earlier ones up: 44 AC 00 00 (hex) becomes AC,
// then AC44, which is 44100. The caller must make sure that `bytes` bytes are there, at most 8.
std::uint64_t ReadLittleEndian(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// The WAV decoder of SDL reads the header and samples; it needs no audio device.
bool ReadWav(AudioClip::Data& data, const std::string& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.Bytes.data(), static_cast<int>(data.Bytes.size()));
    SDL_AudioSpec format{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL, which closes it on failure as well as on success.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &samples, &length)) {
        error = path + ": cannot decode the sound (" + SDL_GetError() + ")";
        return false;
    }
    // Nothing but the byte count is needed from here on, so the samples go before the check below
    // can return.
    SDL_FreeWAV(samples);
    // One frame is a sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes. At 44100
    // Hz, 176400 bytes are then 44100 frames, or 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (format.freq <= 0 || frameBytes <= 0) {
        error = path + ": cannot decode the sound (no samples)";
        return false;
    }
    data.Frequency = format.freq;
    data.Channels = format.channels;
    data.Length = static_cast<float>(static_cast<double>(length / frameBytes) / format.freq);
    return true;
}

// Ogg Vorbis: the rate and channels from the identification header on the first page, the
// length from the granule position (the sample count) of the last page.
bool ReadOggVorbis(AudioClip::Data& data, const std::string& path, std::string& error) {
    const auto& b = data.Bytes;
    constexpr size_t PageHeader = 27;
    auto isPage = [&b](size_t at) {
        return at + PageHeader <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0;
    };
    if (!isPage(0)) {
        error = path + ": cannot decode the sound (not an Ogg file)";
        return false;
    }
    // Byte 26 counts the entries of the segment table that follows the fixed header, so the first
    // packet starts after both. With one segment it starts at 28.
    const size_t packet = PageHeader + b[26];
    // The size test covers the packet up to the last byte of the rate, at offsets 12 to 15, and
    // must come before the reads.
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) {
        error = path + ": cannot decode the sound (not an Ogg Vorbis stream)";
        return false;
    }
    data.Channels = b[packet + 11];
    data.Frequency = static_cast<int>(ReadLittleEndian(&b[packet + 12], 4));
    // Cannot wrap below zero, as the check of the first page proved at least PageHeader bytes. The
    // scan starts at the last place where a whole header fits and moves back.
    size_t last = b.size() - PageHeader;
    while (last > 0 && !isPage(last)) {
        --last;
    }
    const std::uint64_t samples = ReadLittleEndian(&b[last + 6], 8);
    // A scan that ends at 0 found no page after the first. All bits set is Ogg's mark for a page
    // on which no packet ends, so it gives no length. A rate too large for int turns negative and
    // is refused too.
    if (data.Channels <= 0 || data.Frequency <= 0 || last == 0 || samples == ~std::uint64_t{0}) {
        error = path + ": cannot decode the sound (damaged Ogg Vorbis stream)";
        return false;
    }
    data.Length = static_cast<float>(static_cast<double>(samples) / data.Frequency);
    return true;
}

}  // namespace

const AudioClip::Data* AudioClip::Shared() const {
    return RecordAs<Data>();
}

std::shared_ptr<AssetRecord> AudioClip::LoadRecord(const std::string& path, std::string& error) {
    auto data = std::make_shared<Data>();
    const bool wav = EndsWith(path, ".wav");
    if (!wav && !EndsWith(path, ".ogg")) {
        error = path + ": expected a .wav or .ogg sound";
        return nullptr;
    }
    if (!Content::ReadBytes(path, data->Bytes)) {
        error = path + ": sound file not found";
        return nullptr;
    }
    // The extension alone selects the reader, so Ogg data in a file named .wav is refused.
    if (!(wav ? ReadWav(*data, path, error) : ReadOggVorbis(*data, path, error))) {
        return nullptr;
    }
    return data;
}

float AudioClip::Length() const {
    return Shared() ? Shared()->Length : 0.0f;
}
int AudioClip::Frequency() const {
    return Shared() ? Shared()->Frequency : 0;
}
int AudioClip::Channels() const {
    return Shared() ? Shared()->Channels : 0;
}
const std::vector<unsigned char>& AudioClip::Bytes() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<unsigned char> none;
    return Shared() ? Shared()->Bytes : none;
}

void FieldTraits<AudioClip>::Load(const Json& j, AudioClip& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Fail("a sound's content path (.wav or .ogg)");
        return;
    }
    std::string error;
    // A failed load still replaces the old clip, whereas a value of the wrong type, refused above,
    // leaves it as it was.
    v = AudioClip::Load(j.get<std::string>(), error);
    if (!v) {
        ctx.Fail("a sound (" + error + ")");
    }
}

}  // namespace Engine
