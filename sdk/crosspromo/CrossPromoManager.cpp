/*
 * Keeps one current promotion, picked at random from the promotional videos of a feeding that have
 * shows left and have not expired. FeedWithAssets numbers each feeding and passes its pick to
 * Offer, at once or after a background decode of the still image; Offer compares those numbers, so
 * decodes may finish in any order. GetPromoData and CrossPromoAdClicked then change show counts in
 * the preference store, not in the manager.
 */
#include "sdk/crosspromo/CrossPromoManager.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/engine/ListExtensions.h"
#include "sdk/utils/BackgroundWork.h"
#include "sdk/utils/Logger.h"
#include "sdk/utils/TimeUtils.h"

namespace corvel::CrossPromo {
namespace {

bool IsPromotionalVideo(const Content::ContentAsset& asset) {
    return asset.Type == Config::ContentType::Video &&
           std::string_view(asset.Id).starts_with(CrossPromoManager::VideoIdPrefix);
}

}  // namespace

void CrossPromoManager::FeedWithAssets(const std::vector<Content::ContentAsset>& assets) {
    const std::int64_t now = Utils::TimeUtils::NowSeconds();
    std::vector<Content::ContentAsset> candidates;
    for (const auto& asset : assets) {
        if (!IsPromotionalVideo(asset)) {
            continue;
        }
        // Kept even when expired or used up, so that a later click can still find it by its
        // address.
        _assets.push_back(asset);
        const CrossPromoData data(asset);
        if (data.ShowCounter() > 0 && (asset.ValidTo == 0 || now < asset.ValidTo)) {
            candidates.push_back(asset);
        }
    }

    const std::uint64_t feeding = ++_feedings;
    if (candidates.empty()) {
        // A promotion chosen by an earlier feeding stays current, since only Offer replaces it.
        OnInitialized.Invoke();
        return;
    }
    const Content::ContentAsset picked = Engine::ListExtensions::RandomItem(candidates);
    auto chosen = std::make_shared<CrossPromoData>(picked);
    // "crosspromo_cats" gives "crosspromostatic_cats"; the prefix test on candidates keeps substr
    // in range.
    const std::string staticId =
        StaticFrameIdPrefix + picked.Id.substr(std::string_view(VideoIdPrefix).size());
    auto still = std::find_if(assets.begin(), assets.end(),
                              [&](const Content::ContentAsset& a) { return a.Id == staticId; });
    if (still == assets.end() || still->Type != Config::ContentType::Image || !still->Bytes) {
        Offer(feeding, std::move(chosen));
        return;
    }
    // A downloaded picture may take longer than a frame to decode: the promotion is offered
    // once its still image is ready, a few frames later.
    std::weak_ptr<bool> alive = _alive;
    // The work captures Bytes rather than the iterator, which points into the caller's vector and
    // may dangle by then.
    Utils::BackgroundWork::Run<std::shared_ptr<const DecodedImage>>(
        [bytes = still->Bytes] { return DecodedImage::Decode(*bytes); },
        [this, alive, feeding, chosen](std::shared_ptr<const DecodedImage> image) {
            if (alive.expired()) {
                return;  // the manager went away meanwhile
            }
            // Null when decoding failed; the video is then offered without a still.
            chosen->StaticFrame = std::move(image);
            Offer(feeding, chosen);
        });
}

// If feeding 2 is offered while feeding 1 still decodes, 1 > 2 fails later and the choice of 2
// stays, but the event is raised both times.
void CrossPromoManager::Offer(std::uint64_t feeding, std::shared_ptr<CrossPromoData> chosen) {
    // A later feeding that finished first keeps its choice.
    if (feeding > _offered) {
        _offered = feeding;
        _currentPromoData = std::move(chosen);
    }
    OnInitialized.Invoke();
}

std::shared_ptr<CrossPromoData> CrossPromoManager::GetPromoData() {
    if (!_currentPromoData) {
        return nullptr;
    }
    // Saturating, so that a host asking without end cannot wrap the counter round to a
    // fresh allowance.
    const std::int32_t counter = _currentPromoData->ShowCounter();
    if (counter > std::numeric_limits<std::int32_t>::min()) {
        _currentPromoData->SetShowCounter(counter - 1);
    }
    return _currentPromoData;
}

void CrossPromoManager::CrossPromoAdClicked(
    const std::shared_ptr<const CrossPromoData>& crossPromoData) {
    if (!crossPromoData) {
        Utils::Logger::Error("Cross Promo Data in CrossPromoAdClicked function is null");
        return;
    }
    const std::string& clickedUrl = crossPromoData->VideoAsset.TargetUrl;
    for (const auto& asset : _assets) {
        if (asset.TargetUrl == clickedUrl) {
            // The temporary writes through to the store, so the current promotion reads 0 as well,
            // though it stays current.
            CrossPromoData(asset).SetShowCounter(0);
        }
    }
}

}  // namespace corvel::CrossPromo
