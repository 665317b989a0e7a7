/*
 * Keeps a show counter and two timestamps per video asset in Prefs, under keys made of a prefix
 * and the asset's id. Because the getters read Prefs each time, objects for the same id share
 * these values. Construction compares the stored stamps with the asset's and either keeps the
 * counter or restarts it from ShowLimit.
 */
#include "sdk/crosspromo/CrossPromoData.h"

#include "platform/storage/Prefs.h"
#include "sdk/utils/Invariant.h"

namespace corvel::CrossPromo {
namespace {

// Stamps are 64-bit and the store's integers are not, so they are kept as decimal text; a
// value that does not read as a number counts as never set.
std::int64_t ReadStamp(const std::string& key) {
    std::int64_t value = 0;
    std::string error;
    return Utils::Invariant::TryParse(Engine::Prefs::GetString(key), value, error) ? value : 0;
}

}  // namespace

CrossPromoData::CrossPromoData(const Content::ContentAsset& videoAsset)
    : VideoAsset(videoAsset), _prefId(videoAsset.Id) {
    const std::int64_t storedFile = FileTimestamp();
    const std::int64_t storedMeta = MetaTimestamp();
    // Both stamps must be current to keep the counter: stored 100 and 5 against an asset's 100 and
    // 6 restarts it. The zero tests catch an asset never recorded, whose missing stamps would
    // otherwise pass against an asset stamped 0.
    if (storedFile >= VideoAsset.FileTimestamp && storedMeta >= VideoAsset.MetaTimestamp &&
        storedFile != 0 && storedMeta != 0) {
        return;
    }
    SetShowCounter(VideoAsset.ShowLimit);
    SetFileTimestamp(VideoAsset.FileTimestamp);
    SetMetaTimestamp(VideoAsset.MetaTimestamp);
}

std::int32_t CrossPromoData::ShowCounter() const {
    return Engine::Prefs::GetInt(ShowCounterKeyPrefix + _prefId, 0);
}

void CrossPromoData::SetShowCounter(std::int32_t value) {
    Engine::Prefs::SetInt(ShowCounterKeyPrefix + _prefId, value);
}

std::int64_t CrossPromoData::FileTimestamp() const {
    return ReadStamp(FileTimestampKeyPrefix + _prefId);
}

void CrossPromoData::SetFileTimestamp(std::int64_t value) {
    Engine::Prefs::SetString(FileTimestampKeyPrefix + _prefId, std::to_string(value));
}

std::int64_t CrossPromoData::MetaTimestamp() const {
    return ReadStamp(MetaTimestampKeyPrefix + _prefId);
}

void CrossPromoData::SetMetaTimestamp(std::int64_t value) {
    Engine::Prefs::SetString(MetaTimestampKeyPrefix + _prefId, std::to_string(value));
}

}  // namespace corvel::CrossPromo
