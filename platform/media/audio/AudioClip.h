// Sounds named by content path (WAV or Ogg Vorbis), read once and shared. A clip keeps the
// file's bytes for the sound device to decode, and knows its length without one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"

namespace Engine {

class AudioClip {
public:
    AudioClip() = default;

    // The clip of a content file, loaded once and shared; empty with `error` on failure.
    static AudioClip Load(const std::string& contentPath, std::string& error);
    // The same, logging the error.
    static AudioClip Load(const std::string& contentPath);
    static void ClearCache();

    explicit operator bool() const { return _data != nullptr; }
    bool operator==(const AudioClip& other) const { return _data == other._data; }

    const std::string& Path() const;
    // Unique for the life of the process (never reused, unlike addresses).
    std::uint64_t Id() const;
    // Seconds.
    float Length() const;
    // Samples per second and channels of the file.
    int Frequency() const;
    int Channels() const;
    // The encoded file.
    const std::vector<unsigned char>& Bytes() const;

    // The shared state behind the handle, defined in the source.
    struct Data;

private:
    explicit AudioClip(std::shared_ptr<const Data> data) : _data(std::move(data)) {}
    std::shared_ptr<const Data> _data;
};

// Content fields: "Sounds/ui_click.wav", or null for none.
template <>
struct FieldTraits<AudioClip> {
    static void Load(const Json& j, AudioClip& v, LoadContext& ctx);
    static Json Dump(const AudioClip& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

}  // namespace Engine
