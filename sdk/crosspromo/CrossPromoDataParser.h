// Turns one stored asset into cross-promotion data for a host that drives promotions
// itself: a video as it is, an image with its decoded picture.
#pragma once

#include <memory>

#include "platform/engine/Event.h"
#include "sdk/content/ContentAsset.h"
#include "sdk/crosspromo/CrossPromoData.h"

namespace corvel::CrossPromo {

class CrossPromoDataParser {
public:
    // The parsed data; null when an image did not decode.
    Engine::Event<const std::shared_ptr<CrossPromoData>&> OnFinishedParsing;

    // Videos and images raise OnFinishedParsing; other types are left alone.
    void Parse(const Content::ContentAsset& asset);
};

}  // namespace corvel::CrossPromo
