/*
 * Brings the stored assets in line with the configured list. Process prunes the store, then uses
 * the timestamps to pick download, settings update or nothing for each entry. Finished downloads
 * are saved and counted down to the final event; failed ones are counted too, so they don't hold
 * it back.
 */
#include "sdk/content/ContentManager.h"

#include <algorithm>

#include "sdk/utils/Logger.h"

namespace corvel::Content {

ContentManager::ContentManager(std::optional<std::vector<Config::ContentEntry>> content,
                               ContentDownloader::FileUrl fileUrl)
    : _content(std::move(content)), _downloader(std::move(fileUrl)) {
    OnContentDownloaded.Add([this] { _isReady = true; });
}

void ContentManager::Process() {
    _localContent.UpdateAssetsExistance(_content);

    std::vector<Config::ContentEntry> toDownload;
    if (_content) {
        for (const auto& entry : *_content) {
            const auto& stored = _localContent.Assets();
            auto asset = std::find_if(stored.begin(), stored.end(),
                                      [&](const ContentAsset& a) { return a.Id == entry.Name; });
            // Only a strictly newer stamp counts: with 100 stored, an entry at 100 keeps its file
            // and one at 101 is fetched.
            if (asset == stored.end() || entry.FileTimestamp > asset->FileTimestamp) {
                toDownload.push_back(entry);
            } else if (entry.MetaTimestamp > asset->MetaTimestamp) {
                _localContent.UpdateAssetMetadata(entry);
            }
        }
    }

    if (toDownload.empty()) {
        OnContentDownloaded.Invoke();
        return;
    }
    // The full total is set before the first request because a video completes inside
    // DownloadAsset; counting up in the loop would reach 0 after a leading video.
    _assetsToDownloadCount = static_cast<std::int32_t>(toDownload.size());
    Utils::Logger::Info("Downloading " + std::to_string(_assetsToDownloadCount));
    // A second handler would count each download twice if Process ran again.
    if (!_listening) {
        _listening = true;
        _downloader.OnAssetDownloadCompleted.Add([this](const ContentAsset& asset, bool success) {
            OnAssetDownloadCompleted(asset, success);
        });
    }
    for (const auto& entry : toDownload) {
        _downloader.DownloadAsset(entry);
    }
}

void ContentManager::OnAssetDownloadCompleted(const ContentAsset& asset, bool success) {
    if (success) {
        _localContent.SaveAsset(asset);
    }
    if (--_assetsToDownloadCount == 0) {
        OnContentDownloaded.Invoke();
    }
}

}  // namespace corvel::Content
