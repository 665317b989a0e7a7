// Fetches the configuration document through the shared downloader, keeps each document
// that decodes as the backup, and falls back to the backup when the download fails.
#pragma once

#include <string>

#include "platform/engine/Event.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/config/ConfigurationJson.h"

namespace corvel::Config {

class ConfigurationDownloader {
public:
    struct DownloadConfigResult {
        bool Success = false;
        // All fields empty when Success is false.
        corvel::Config::ConfigurationJson ConfigurationJson;
    };

    static constexpr const char* ConfigDataId = "_corvel_config";

    // Raised once per started download, on the main loop.
    static inline Engine::Event<const DownloadConfigResult&> OnDownloadConfigCompleted;

    // Downloads "<content host>/<appKey>/config.json".
    static void Download(const std::string& appKey);
    static void DownloadFromUrl(const std::string& url);

private:
    static void OnDownloadCompleted(const CorvelDataDownloader::DownloadedData& downloadedData);
    // Decodes `json`; with `doBackup`, a document that decodes becomes the backup, byte for
    // byte, before anyone parses it.
    static bool LoadJson(const std::string& json, corvel::Config::ConfigurationJson& configJson,
                         bool doBackup);
};

}  // namespace corvel::Config
