// Sounds named by content path (WAV or Ogg Vorbis), read once and shared. A clip keeps the
// file's bytes for the sound device to decode, and knows its length without one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/media/CachedAsset.h"

namespace Engine {

class AudioClip : public CachedAsset<AudioClip> {
public:
    AudioClip() = default;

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
    friend class CachedAsset<AudioClip>;
    explicit AudioClip(std::shared_ptr<const AssetRecord> record)
        : CachedAsset(std::move(record)) {}
    static std::shared_ptr<AssetRecord> LoadRecord(const std::string& contentPath,
                                                   std::string& error);
    const Data* Shared() const;
};

// Content fields: "Sounds/ui_click.wav", or null for none.
template <>
struct FieldTraits<AudioClip> {
    static void Load(const Json& j, AudioClip& v, LoadContext& ctx);
    static Json Dump(const AudioClip& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

}  // namespace Engine
