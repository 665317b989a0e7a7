#include "sdk/config/ConfigurationDownloader.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ProcessState.h"
#include "sdk/CorvelSettings.h"
#include "sdk/config/ConfigurationBackup.h"
#include "sdk/config/ConfigurationParser.h"
#include "sdk/utils/BackgroundWork.h"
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

using DownloadResult = ConfigurationDownloader::DownloadConfigResult;

// Decodes `json` into `result`, logs it and parses it; false, with `result` empty, when it
// does not decode.
bool LoadJson(const std::string& json, DownloadResult& result) {
    result = DownloadResult{};
    if (json.empty()) {
        return false;
    }
    std::string error;
    if (!ConfigurationJson::Decode(json, result.ConfigurationJson, error)) {
        Utils::Logger::Error(error);
        result.ConfigurationJson = ConfigurationJson{};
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

// One document read: its text, what LoadJson made of it and the lines it logged.
struct Reading {
    std::string Text;
    bool Decoded = false;
    DownloadResult Result;
    std::vector<Utils::Logger::Line> Lines;
};

// A document of a megabyte takes longer than a frame to decode, write out for the log and
// parse, so that is done in the background; its lines are logged, in their order, when the
// reading comes back to the main loop, just before `done` runs.
void ReadInBackground(std::function<std::string()> text, std::function<void(Reading)> done) {
    Utils::BackgroundWork::Run<Reading>(
        [text = std::move(text)] {
            Reading reading;
            reading.Text = text();
            Utils::Logger::Deferred lines;
            reading.Decoded = LoadJson(reading.Text, reading.Result);
            reading.Lines = lines.Take();
            return reading;
        },
        [done = std::move(done)](Reading reading) {
            Utils::Logger::Write(reading.Lines);
            done(std::move(reading));
        });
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
    downloader->Download(ConfigDataId, url, CorvelSettings::MaxConfigBytes(),
                         CorvelSettings::MaxConfigSeconds());
}

void ConfigurationDownloader::OnDownloadCompleted(
    const CorvelDataDownloader::DownloadedData& downloadedData) {
    if (downloadedData.DataId != ConfigDataId) {
        return;
    }
    --Current().Outstanding;
    if (!downloadedData.Success || !downloadedData.Data) {
        ReadBackup();
        return;
    }
    ReadInBackground(
        [bytes = downloadedData.Data] { return std::string(bytes->begin(), bytes->end()); },
        [](Reading reading) {
            // Only a document that parsed replaces the backup: one bad document on the host
            // must not take the last good one with it.
            if (!reading.Decoded || !reading.Result.Parsed) {
                ReadBackup();
                return;
            }
            ConfigurationBackup::SubmitConfig(reading.Text);
            Finish(reading.Result);
        });
}

void ConfigurationDownloader::ReadBackup() {
    Utils::Logger::Info("Couldn't download config file, trying to reach a backup");
    ReadInBackground(
        [backup = ConfigurationBackup::GetLastSavedConfig()]() mutable {
            return std::move(backup);
        },
        [](Reading reading) { Finish(reading.Result); });
}

void ConfigurationDownloader::Finish(const DownloadConfigResult& result) {
    OnDownloadConfigCompleted.Invoke(result);
    // A handler may have started another download meanwhile; it keeps the subscription.
    Subscription& subscription = Current();
    if (subscription.Outstanding <= 0) {
        if (CorvelDataDownloader* downloader = subscription.Downloader.Get()) {
            downloader->OnDataDownloadCompleted.Remove(subscription.Token);
        }
        subscription = Subscription{};
    }
}

}  // namespace corvel::Config
