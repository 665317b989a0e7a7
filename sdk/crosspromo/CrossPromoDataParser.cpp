/*
 * Wraps a video or image asset in cross-promotion data and raises the event before Parse returns,
 * so listeners must subscribe first.
 */
#include "sdk/crosspromo/CrossPromoDataParser.h"

#include "sdk/utils/Logger.h"

namespace corvel::CrossPromo {

void CrossPromoDataParser::Parse(const Content::ContentAsset& asset) {
    if (asset.Type == Config::ContentType::Video) {
        OnFinishedParsing.Invoke(std::make_shared<CrossPromoData>(asset));
        return;
    }
    if (asset.Type != Config::ContentType::Image) {
        return;
    }
    auto texture = asset.Bytes ? DecodedImage::Decode(*asset.Bytes) : nullptr;
    if (!texture) {
        Utils::Logger::Error("Couldn't extract a texture from asset");
        OnFinishedParsing.Invoke(nullptr);
        return;
    }
    // Built only after the decode succeeds, because constructing it can reset the stored show
    // counter.
    auto data = std::make_shared<CrossPromoData>(asset);
    data->StaticFrame = std::move(texture);
    OnFinishedParsing.Invoke(data);
}

}  // namespace corvel::CrossPromo
