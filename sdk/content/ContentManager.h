// Keeps the device's promotional assets in step with the configuration's content list:
// drops what is no longer listed, downloads what is new or has a newer file, refreshes the
// settings of the rest, and reports once everything has finished.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/config/Configuration.h"
#include "sdk/content/ContentAsset.h"
#include "sdk/content/ContentDownloader.h"
#include "sdk/content/LocalContent.h"

namespace corvel::Content {

class ContentManager {
public:
    // Loads the stored assets at once; `content` is absent when the configuration has no
    // content list, which empties the store. Files are fetched from `fileUrl`'s addresses.
    ContentManager(std::optional<std::vector<Config::ContentEntry>> content,
                   ContentDownloader::FileUrl fileUrl);
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;

    // Raised once, when every requested download has finished, successfully or not; inside
    // Process when nothing needs downloading.
    Engine::Event<> OnContentDownloaded;
    bool IsReady() const { return _isReady; }

    void Process();

    bool GetAsset(const std::string& id, ContentAsset& asset) const {
        return _localContent.GetAsset(id, asset);
    }
    std::vector<ContentAsset> GetAllAssets() const { return _localContent.GetAllAssets(); }

private:
    void OnAssetDownloadCompleted(const ContentAsset& asset, bool success);

    std::optional<std::vector<Config::ContentEntry>> _content;
    ContentDownloader _downloader;
    LocalContent _localContent;
    bool _isReady = false;
    std::int32_t _assetsToDownloadCount = 0;
    bool _listening = false;
};

}  // namespace corvel::Content
