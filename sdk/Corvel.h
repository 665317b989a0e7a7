// The publisher SDK's single entry: start-up with the application key, the remote
// configuration's metadata, the ad types and networks it offers and which network comes
// next, the downloaded promotional assets and cross-promotion, and the consent notice.
// Everything is class-wide and lives for the whole process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "sdk/ads/SupportedAds.h"
#include "sdk/config/MetadataReader.h"
#include "sdk/content/ContentAsset.h"
#include "sdk/utils/Logger.h"

namespace corvel {

class CorvelDataDownloader;
class CorvelCoroutineRunner;
namespace CrossPromo {
class CrossPromoData;
}

class Corvel {
public:
    using SupportedAdsType = AdsNetworks::SupportedAdsType;
    using SupportedAdsNetwork = AdsNetworks::SupportedAdsNetwork;

    static bool EnableInfoLogs() { return Utils::Logger::EnableInfos; }
    static void SetEnableInfoLogs(bool enable) { Utils::Logger::EnableInfos = enable; }
    static bool EnableErrorLogs() { return Utils::Logger::EnableErrors; }
    static void SetEnableErrorLogs(bool enable) { Utils::Logger::EnableErrors = enable; }

    // True once a configuration has been parsed; never false again.
    static bool Initialized();
    static bool DebugMode();
    // The SDK's host objects, created hidden and surviving scene changes on first use.
    static CorvelDataDownloader* DataDownloader();
    static CorvelCoroutineRunner* CoroutineRunner();
    // The current configuration's metadata, as the SDK's parts read it.
    static const Config::MetadataReader& Metadata();
    // The configuration's application key; empty while there is no configuration.
    static std::string AppKey();
    static std::vector<SupportedAdsType> SupportedAdsTypes();
    static std::vector<SupportedAdsNetwork> SupportedAdsNetworks();
    // True from a successful parse on, before the content downloads have finished.
    static bool IsContentManagerReady();
    // True once the cross-promotion manager holds a promotion.
    static bool CrossPromoInitialized();

    // Raised once per start-up with its outcome.
    static inline Engine::Event<bool> OnInitializationCompleted;
    // Raised when the promotional content has finished downloading; when nothing needs
    // downloading, during start-up and before OnInitializationCompleted.
    static inline Engine::Event<> OnContentDownloaded;
    // Raised right after OnContentDownloaded, once the cross-promotion manager has been fed,
    // also when it found no promotion.
    static inline Engine::Event<> OnCrossPromoReady;

    // Starts downloading the configuration and returns at once (always false); the outcome
    // comes through OnInitializationCompleted. In debug mode `appKey` is the complete
    // address of the document.
    static bool Initialize(const std::string& appKey, bool debugMode);
    // Shows the consent notice as a native dialog; "Privacy Policy" opens the policy page.
    // Shown again before the player answers, one press still opens the page once.
    static bool ShowGdprWindow();

    static bool HasMetadataKey(const std::string& key);
    // The first entry's value; absent without a configuration or such an entry.
    static std::optional<std::string> GetMetadataValueRaw(const std::string& key);
    // The value converted to the default's type (integers: optional white space, optional
    // sign, decimal digits); the default when the key is absent or the text does not convert,
    // the latter with an error line.
    template <typename T>
    static T GetMetadataValue(const std::string& key, T defaultValue) {
        return Metadata().Get(key, defaultValue);
    }
    static std::string GetMetadataValue(const std::string& key, const char* defaultValue) {
        return Metadata().Get(key, defaultValue);
    }
    // Replaces the first entry with that key or appends one, in memory only; nothing without
    // a parsed configuration.
    static void SetMetadataValue(const std::string& key, const std::string& value);

    static std::optional<std::vector<SupportedAdsNetwork>> GetSupportedAdsNetworksForType(
        const std::string& adType);
    static SupportedAdsNetwork NextAdNetworkForType(std::int32_t adTypeId);
    static SupportedAdsNetwork NextAdNetworkForType(const std::string& adTypeName);
    static bool IsAdTypeSupported(const std::string& adTypeName);
    static bool IsAdNetworkSupported(const std::string& networkName);
    static void ReportAdNetworkSuccess(const std::string& adTypeName,
                                       const std::string& networkName);
    static void ReportAdNetworkFail(const std::string& adTypeName, const std::string& networkName);

    // A stored promotional asset; false with an empty asset when it is not stored or before
    // start-up.
    static bool GetAsset(const std::string& id, Content::ContentAsset& asset);
    // The current promotion, counting one show; null (with an error line before start-up)
    // when there is none.
    static std::shared_ptr<CrossPromo::CrossPromoData> GetPromoData();
    // Uses up every promotional video that leads to the clicked promotion's address.
    static void CrossPromoAdClicked(const std::shared_ptr<const CrossPromo::CrossPromoData>& data);

    // The address of a file on the content host (the test host in debug mode). Paths that
    // could leave the host's folder ("..", a leading "/", "%", "\") give an empty address
    // with an error line, since the paths come from the downloaded configuration.
    static std::string GetUrlFromFilePath(const std::string& filePath);

    // Back to the state before Initialize, events emptied and both log switches on, the ad
    // layer reset with its network bindings; the host objects stay. For tests and hosts that
    // restart the SDK.
    static void ResetState();
};

}  // namespace corvel
