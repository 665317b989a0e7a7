// The byte form of the asset store: CBOR of a typed object graph, the list and each asset
// naming its record type, every asset carrying its nine members by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/content/ContentAsset.h"

namespace corvel::Content {

class ContentStoreFormat {
public:
    enum class DecodeResult {
        Decoded,
        // Well-formed CBOR that is not an asset list.
        NotAnAssetList,
        // Not CBOR, or cut short.
        Undecodable,
    };

    static std::string Encode(const std::vector<ContentAsset>& assets);
    // `assets` is filled only on success; `error` describes an undecodable input.
    static DecodeResult Decode(std::string_view bytes, std::vector<ContentAsset>& assets,
                               std::string& error);
};

}  // namespace corvel::Content
