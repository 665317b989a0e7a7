// The on-device asset store: the byte decoder alone, then the store loading the same bytes as
// its file and saving itself again.
#include "sdk/CorvelSettings.h"
#include "sdk/content/ContentStoreFormat.h"
#include "sdk/content/LocalContent.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    std::vector<corvel::Content::ContentAsset> assets;
    std::string error;
    if (corvel::Content::ContentStoreFormat::Decode(Fuzzing::AsText(data, size), assets, error) ==
        corvel::Content::ContentStoreFormat::DecodeResult::Decoded) {
        corvel::Content::ContentStoreFormat::Encode(assets);
    }
    Fuzzing::WriteFile(Engine::DataDir::File(corvel::CorvelSettings::LocalAssetsFileName), data,
                       size);
    corvel::Content::LocalContent store;
    store.UpdateAssetsExistance(std::nullopt);
    return 0;
}
