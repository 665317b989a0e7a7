// Fetches the configuration document through the shared downloader, decodes and parses it,
// keeps each document that parsed as the backup, and falls back to the backup when the
// download fails or brings a document that does not decode or parse. Decoding and parsing
// run in the background; the result and the lines they log come on the main loop.
#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/config/Configuration.h"
#include "sdk/config/ConfigurationJson.h"

namespace corvel::Config {

class ConfigurationDownloader {
public:
    struct DownloadConfigResult {
        // True when a document decoded: the downloaded one, or else the backup.
        bool Success = false;
        // All fields empty when Success is false.
        corvel::Config::ConfigurationJson ConfigurationJson;
        // Whether the decoded document parsed; a downloaded document only counts when it
        // does, so false only for a backup that decodes but no longer parses.
        bool Parsed = false;
        // What the parser made of it, complete or up to the value that failed.
        corvel::Config::Configuration Configuration;
    };

    static constexpr const char* ConfigDataId = "_corvel_config";

    // Raised once per started download, on the main loop.
    static inline Engine::Event<const DownloadConfigResult&> OnDownloadConfigCompleted;

    // Downloads "<content host>/<appKey>/config.json".
    static void Download(const std::string& appKey);
    static void DownloadFromUrl(const std::string& url);

private:
    static void OnDownloadCompleted(const CorvelDataDownloader::DownloadedData& downloadedData);
    static void ReadBackup();
    static void Finish(const DownloadConfigResult& result);
};

}  // namespace corvel::Config
