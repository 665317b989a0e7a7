/*
 * Passes each request to `Engine::Http::Get` and turns its answer into one
 * `OnDataDownloadCompleted` event carrying the caller's data id, by which subscribers tell their
 * own downloads from others.
 */
#include "sdk/CorvelDataDownloader.h"

#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/net/Http.h"
#include "sdk/utils/HostObject.h"
#include "sdk/utils/Logger.h"

namespace corvel {

LUGORA_REGISTER_COMPONENT(CorvelDataDownloader);

CorvelDataDownloader* CorvelDataDownloader::Shared() {
    static Engine::Ref<CorvelDataDownloader> downloader;
    return Utils::HostObject(downloader, "[CorvelDataDownloader]");
}

void CorvelDataDownloader::Download(const std::string& dataId, const std::string& url,
                                    std::size_t maxBytes, long maxSeconds) {
    Utils::Logger::Info("Downloading from: " + url);
    // The request can outlive this component, so the callback keeps a `Ref` and looks the
    // component up on arrival instead of holding `this`.
    Engine::Ref<CorvelDataDownloader> self(this);
    // The time limit goes over in milliseconds: 30 seconds become 30000, and the default 0 stays
    // 0.
    Engine::Http::Get(
        url,
        [self, dataId](Engine::HttpResponse response) {
            CorvelDataDownloader* downloader = self.Get();
            if (downloader == nullptr) {
                return;  // the host object went away with a scene teardown; nobody is listening
            }
            if (!response.Success) {
                Utils::Logger::Error("error occurred while downloading: " + response.Error);
                downloader->OnDataDownloadCompleted.Invoke({dataId, std::nullopt, false});
                return;
            }
            downloader->OnDataDownloadCompleted.Invoke(
                {dataId, Utils::SharedBytes(std::move(response.Body)), true});
        },
        maxBytes, maxSeconds * 1000);
}

}  // namespace corvel
