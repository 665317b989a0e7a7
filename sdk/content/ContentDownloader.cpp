/*
 * Turns requests for content entries into finished assets. A requested entry is queued and handed
 * to the shared downloader under its name; the downloader's completion event is matched back to
 * the queue by that name, and the outcome goes out through OnAssetDownloadCompleted. Video entries
 * skip both queue and network, so their event is raised before DownloadAsset returns.
 */
#include "sdk/content/ContentDownloader.h"

#include <algorithm>
#include <utility>

#include "sdk/CorvelSettings.h"
#include "sdk/utils/Logger.h"

namespace corvel::Content {

ContentDownloader::ContentDownloader(FileUrl fileUrl) : _fileUrl(std::move(fileUrl)) {
    Subscribe(CorvelDataDownloader::Shared());
}

ContentDownloader::~ContentDownloader() {
    // The handler captures this, so it must be removed while the downloader still exists; once
    // that is gone there is nothing to remove it from.
    if (CorvelDataDownloader* downloader = _dataDownloader.Get()) {
        downloader->OnDataDownloadCompleted.Remove(_subscription);
    }
}

void ContentDownloader::Subscribe(CorvelDataDownloader* downloader) {
    _dataDownloader = downloader;
    _subscription = downloader->OnDataDownloadCompleted.Add(
        [this](const CorvelDataDownloader::DownloadedData& data) { OnDownloadedData(data); });
}

void ContentDownloader::DownloadAsset(const Config::ContentEntry& entry) {
    if (entry.Type == Config::ContentType::Video) {
        OnAssetDownloadCompleted.Invoke(CreateContentAsset(entry, std::nullopt), true);
        return;
    }
    CorvelDataDownloader* downloader = CorvelDataDownloader::Shared();
    if (_dataDownloader.Get() != downloader) {
        // The host object was rebuilt (a scene teardown) and took the subscription with it.
        _downloadingContent.clear();
        Subscribe(downloader);
    }
    // Queued before the request is made, so that a completion finds the entry however early it
    // arrives.
    _downloadingContent.push_back(entry);
    downloader->Download(entry.Name, _fileUrl(entry.FilePath), CorvelSettings::MaxAssetBytes(),
                         CorvelSettings::MaxAssetSeconds());
}

ContentAsset ContentDownloader::CreateContentAsset(const Config::ContentEntry& entry,
                                                   Utils::SharedBytes data) {
    return ContentAsset{entry.Name,      entry.Type,          entry.FilePath,
                        std::move(data), entry.FileTimestamp, entry.MetaTimestamp,
                        entry.Url,       entry.Limit,         entry.ValidTo};
}

void ContentDownloader::OnDownloadedData(
    const CorvelDataDownloader::DownloadedData& downloadedData) {
    auto it = std::find_if(
        _downloadingContent.begin(), _downloadingContent.end(),
        [&](const Config::ContentEntry& entry) { return entry.Name == downloadedData.DataId; });
    if (it == _downloadingContent.end()) {
        return;
    }
    // Copied because the erase destroys the queued element, and erased before the event so that a
    // handler may request the same name again without meeting the old entry.
    const Config::ContentEntry entry = *it;
    _downloadingContent.erase(it);
    if (downloadedData.Success) {
        Utils::Logger::Info("Downloaded " + std::to_string(downloadedData.Data.Size()) + " bytes");
        OnAssetDownloadCompleted.Invoke(CreateContentAsset(entry, downloadedData.Data), true);
    } else {
        Utils::Logger::Error("Failed while downloading file");
        OnAssetDownloadCompleted.Invoke(ContentAsset{}, false);
    }
}

}  // namespace corvel::Content
