#include "sdk/config/ConfigurationDownloader.h"

#include "platform/engine/Object.h"
#include "platform/engine/ProcessState.h"
#include "sdk/CorvelSettings.h"
#include "sdk/config/ConfigurationBackup.h"
#include "sdk/config/ConfigurationParser.h"
#include "sdk/utils/Logger.h"

namespace corvel::Config {
namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Sdk, "Sdk.ConfigurationDownloader",
    [] { ConfigurationDownloader::OnDownloadConfigCompleted.Reset(); });

// One subscription to the shared downloader serves every configuration download that is
// under way, so that each download gives exactly one result, however many overlap.
struct Subscription {
    Engine::Ref<CorvelDataDownloader> Downloader;
    Engine::Event<const CorvelDataDownloader::DownloadedData&>::Token Token = 0;
    int Outstanding = 0;
};

Subscription& Current() {
    static Subscription subscription;
    return subscription;
}

}  // namespace

void ConfigurationDownloader::Download(const std::string& appKey) {
    DownloadFromUrl(CorvelSettings::Format(CorvelSettings::ConfigUrlTemplate(), appKey));
}

void ConfigurationDownloader::DownloadFromUrl(const std::string& url) {
    CorvelDataDownloader* downloader = CorvelDataDownloader::Shared();
    Subscription& subscription = Current();
    if (subscription.Downloader.Get() != downloader) {
        // First download, or the downloader was rebuilt and took its subscribers with it.
        subscription.Downloader = downloader;
        subscription.Token = downloader->OnDataDownloadCompleted.Add(&OnDownloadCompleted);
        subscription.Outstanding = 0;
    }
    ++subscription.Outstanding;
    downloader->Download(ConfigDataId, url, CorvelSettings::MaxConfigBytes());
}

void ConfigurationDownloader::OnDownloadCompleted(
    const CorvelDataDownloader::DownloadedData& downloadedData) {
    if (downloadedData.DataId != ConfigDataId) {
        return;
    }
    Subscription& subscription = Current();
    --subscription.Outstanding;

    DownloadConfigResult result;
    bool usable = false;
    if (downloadedData.Success && downloadedData.Data) {
        const std::string text(downloadedData.Data->begin(), downloadedData.Data->end());
        // Only a document that parsed replaces the backup: one bad document on the host must
        // not take the last good one with it.
        usable = LoadJson(text, result) && result.Parsed;
        if (usable) {
            ConfigurationBackup::SubmitConfig(text);
        }
    }
    if (!usable) {
        Utils::Logger::Info("Couldn't download config file, trying to reach a backup");
        LoadJson(ConfigurationBackup::GetLastSavedConfig(), result);
    }
    OnDownloadConfigCompleted.Invoke(result);

    // A handler may have started another download meanwhile; it keeps the subscription.
    if (subscription.Outstanding <= 0) {
        if (CorvelDataDownloader* downloader = subscription.Downloader.Get()) {
            downloader->OnDataDownloadCompleted.Remove(subscription.Token);
        }
        subscription = Subscription{};
    }
}

bool ConfigurationDownloader::LoadJson(const std::string& json, DownloadConfigResult& result) {
    result = DownloadConfigResult{};
    if (json.empty()) {
        return false;
    }
    std::string error;
    if (!corvel::Config::ConfigurationJson::Decode(json, result.ConfigurationJson, error)) {
        Utils::Logger::Error(error);
        result.ConfigurationJson = corvel::Config::ConfigurationJson{};
        return false;
    }
    result.Success = true;
    Utils::Logger::Info(Utils::Logger::Excerpt(result.ConfigurationJson.ToIndentedText()));
    result.Parsed = ConfigurationParser::Parse(result.ConfigurationJson, result.Configuration);
    if (!result.Parsed) {
        Utils::Logger::Error("couldn't parse configuration json object!");
    }
    return true;
}

}  // namespace corvel::Config
