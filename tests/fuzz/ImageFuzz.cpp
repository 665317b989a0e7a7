// The pictures of downloaded promotional assets, decoded as the cross-promotion shows them:
// still images and every frame of an animated one.
#include "sdk/crosspromo/CrossPromoGif.h"
#include "sdk/crosspromo/DecodedImage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    std::vector<unsigned char> bytes(data, data + size);
    corvel::CrossPromo::DecodedImage::Decode(bytes);
    corvel::CrossPromo::CrossPromoGif::Decode(bytes);
    return 0;
}
