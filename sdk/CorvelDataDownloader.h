// The SDK's one shared downloader: fetches a URL and announces every finished download, with
// the data id its caller chose, to all subscribers. Lives on a hidden object that survives
// scene changes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/net/Http.h"
#include "sdk/utils/SharedBytes.h"

namespace corvel {

class CorvelDataDownloader : public Engine::Component {
public:
    struct DownloadedData {
        std::string DataId;
        // The whole body, shared by every subscriber; absent when the download failed.
        Utils::SharedBytes Data;
        bool Success = false;
    };

    // The one downloader of the process, "[CorvelDataDownloader]", created on first use.
    static CorvelDataDownloader* Shared();

    // Raised on the main loop once per finished download, successful or not, in the order the
    // downloads finish.
    Engine::Event<const DownloadedData&> OnDataDownloadCompleted;

    // Starts one download and returns at once; any number may run at the same time. A body
    // larger than `maxBytes`, or a download longer than `maxSeconds` (when above 0, else the
    // client's own total time), fails it.
    void Download(const std::string& dataId, const std::string& url,
                  std::size_t maxBytes = Engine::Http::MaxBodyBytes, long maxSeconds = 0);
};

}  // namespace corvel
