// Fetches the files of content entries through the SDK's shared downloader and turns each
// finished download into an asset. Videos are never downloaded: their record is enough.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/config/Configuration.h"
#include "sdk/content/ContentAsset.h"

namespace corvel::Content {

class ContentDownloader {
public:
    // The address of a file on the content host; empty for a path that may not be fetched.
    using FileUrl = std::function<std::string(const std::string& filePath)>;

    // Listens to the shared downloader for as long as it lives.
    explicit ContentDownloader(FileUrl fileUrl);
    ~ContentDownloader();
    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    // Raised once per requested asset: the asset and true, or an empty asset and false when
    // its download failed. A video completes at once, inside DownloadAsset.
    Engine::Event<const ContentAsset&, bool> OnAssetDownloadCompleted;

    // Requests the entry's file from the content host, with the entry's name as data id.
    void DownloadAsset(const Config::ContentEntry& entry);

    static ContentAsset CreateContentAsset(const Config::ContentEntry& entry,
                                           Utils::SharedBytes data);

private:
    void Subscribe(CorvelDataDownloader* downloader);
    void OnDownloadedData(const CorvelDataDownloader::DownloadedData& downloadedData);

    // Entries whose file was requested and has not arrived yet, in request order. Only these
    // are answered: other downloads of the SDK share the downloader and are none of ours.
    std::vector<Config::ContentEntry> _downloadingContent;
    FileUrl _fileUrl;
    Engine::Ref<CorvelDataDownloader> _dataDownloader;
    Engine::Event<const CorvelDataDownloader::DownloadedData&>::Token _subscription = 0;
};

}  // namespace corvel::Content
