// Chooses, once the promotional content is in, one promotional video that may still be
// shown ("crosspromo_" + name, paired with the image "crosspromostatic_" + name), hands it
// out one show at a time, and uses up every video that leads to an address once it is clicked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/content/ContentAsset.h"
#include "sdk/crosspromo/CrossPromoData.h"

namespace corvel::CrossPromo {

class CrossPromoManager {
public:
    static constexpr const char* VideoIdPrefix = "crosspromo_";
    static constexpr const char* StaticFrameIdPrefix = "crosspromostatic_";

    CrossPromoManager() = default;
    CrossPromoManager(const CrossPromoManager&) = delete;
    CrossPromoManager& operator=(const CrossPromoManager&) = delete;

    // Raised at the end of every feeding, also when no video could be chosen; when the
    // chosen video has a still image, once the image has been decoded off the main loop.
    Engine::Event<> OnInitialized;

    // True once a feeding has chosen a promotion.
    bool Ready() const { return _currentPromoData != nullptr; }

    void FeedWithAssets(const std::vector<Content::ContentAsset>& assets);
    // The current promotion, counting one show; null when there is none. The counter may go
    // below zero: the promotion stays for this launch, and the next one leaves it out.
    std::shared_ptr<CrossPromoData> GetPromoData();
    // Uses up every promotional video that leads to the clicked promotion's address.
    void CrossPromoAdClicked(const std::shared_ptr<const CrossPromoData>& crossPromoData);

private:
    void Offer(std::uint64_t feeding, std::shared_ptr<CrossPromoData> chosen);

    std::shared_ptr<CrossPromoData> _currentPromoData;
    // Feedings started and the latest one whose choice is offered.
    std::uint64_t _feedings = 0;
    std::uint64_t _offered = 0;
    // Expires with the manager, so that a decoding that finishes later finds it gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Every promotional video fed so far, in order.
    std::vector<Content::ContentAsset> _assets;
};

}  // namespace corvel::CrossPromo
