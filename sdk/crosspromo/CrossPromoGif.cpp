/*
 * Forwards to GifDecoder, which does all the checking and runs on the calling thread.
 */
#include "sdk/crosspromo/CrossPromoGif.h"

#include "sdk/crosspromo/GifDecoder.h"

namespace corvel::CrossPromo {

std::optional<CrossPromoGif> CrossPromoGif::Decode(const std::vector<unsigned char>& bytes) {
    return GifDecoder::Decode(bytes);
}

}  // namespace corvel::CrossPromo
