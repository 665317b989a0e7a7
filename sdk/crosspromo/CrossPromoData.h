// One promotional video offered to the player, with its still image when the store has one.
// How many shows it has left is kept in the preference store, per asset, so that it carries
// over from launch to launch; it starts again when the asset's file or settings change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/content/ContentAsset.h"
#include "sdk/crosspromo/DecodedImage.h"

namespace corvel::CrossPromo {

class CrossPromoData {
public:
    static constexpr const char* ShowCounterKeyPrefix = "ShowCounter_";
    static constexpr const char* FileTimestampKeyPrefix = "FileTimestamp_";
    static constexpr const char* MetaTimestampKeyPrefix = "MetaTimestamp_";

    // Resets the counter to the asset's limit when the asset is new to the preference store,
    // when its file or settings carry a newer version stamp, and whenever its stamps are zero.
    explicit CrossPromoData(const Content::ContentAsset& videoAsset);

    Content::ContentAsset VideoAsset;
    // Absent when the store has no still image for the video or it does not decode.
    std::shared_ptr<const DecodedImage> StaticFrame;

    // Shows left; read from and written to the preference store every time.
    std::int32_t ShowCounter() const;
    void SetShowCounter(std::int32_t value);

private:
    std::int64_t FileTimestamp() const;
    void SetFileTimestamp(std::int64_t value);
    std::int64_t MetaTimestamp() const;
    void SetMetaTimestamp(std::int64_t value);

    std::string _prefId;
};

}  // namespace corvel::CrossPromo
