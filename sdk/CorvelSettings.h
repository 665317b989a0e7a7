// The SDK's settings: fixed names and texts, plus the build settings (application key,
// content hosts, privacy-policy address) read from the "corvel" section of the content
// folder's settings.json.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvel {

class CorvelSettings {
public:
    static constexpr const char* LoggerPrefix = "<color=white>corvel</color>:";
    static constexpr float DefaultInterstitialDelay = 60.0f;
    static constexpr const char* AdsBehaviourKey = "show_type";
    static constexpr const char* ConfigPrefsKey = "_corvel_config_backup";
    static constexpr const char* InterstitialAdTypeString = "interstitial";
    static constexpr const char* RewardedAdTypeString = "video";
    static constexpr const char* InterstitialDelayKey = "interstitial_delay";
    static constexpr const char* InterstitialDelayKeyLocationTemplate = "interstitial_{0}_delay";
    static constexpr const char* InterstitialFirstBootKey = "interstitial_first_boot";
    static constexpr const char* ApplovinInterstitialZonesKey = "applovin_interstitial_zones";
    static constexpr const char* ApplovinRewardedZonesKey = "applovin_rewarded_zones";
    static constexpr const char* LocalAssetsFileName = "CorvelData.dat";
    static constexpr const char* GDPRShownPrefsKey = "_gdpr_shown_";
    static constexpr const char* GDPRMessage =
        "We don\u2019t collect your personal data, however our ads suppliers may use them to "
        "personalise ads for you. Our analytics partners may collect some of the usage data to "
        "enable us improving the application. You\u2019ll find links to our partners\u2019 "
        "privacy policies in our Privacy Policy.\nYou can opt-out ads tracking and disable "
        "analytics from settings. By pressing OK you agree that this usage data may be used for "
        "some analysis and improvements of this application.";

    // The content host's root followed by "/{0}/config.json"; {0} is the application key.
    static std::string ConfigUrlTemplate();
    // The test host's root followed by "/{0}"; {0} is a file path.
    static std::string TestServerPathTemplate();
    // The content host's root followed by "/{0}".
    static std::string ProductionServerPathTemplate();
    static std::string PrivacyPolicyURL();
    // The publisher's key for this application, which the host passes to Corvel::Initialize.
    static std::string AppKey();
    // The largest configuration document and promotional file the SDK downloads: a larger
    // one fails its download rather than filling memory and the frame that reads it.
    static std::size_t MaxConfigBytes();
    static std::size_t MaxAssetBytes();
    static constexpr std::size_t DefaultMaxConfigBytes = std::size_t{1} << 20;
    static constexpr std::size_t DefaultMaxAssetBytes = std::size_t{16} << 20;
    // The longest a configuration or a promotional file download may take, however steadily
    // it moves; a download that falls below the client's low-speed limit fails sooner. The
    // configuration is small and start-up waits for it; a file may be large on a slow line.
    static long MaxConfigSeconds();
    static long MaxAssetSeconds();
    static constexpr long DefaultMaxConfigSeconds = 60;
    // A file of the largest size in that time needs about 14 KB/s.
    static constexpr long DefaultMaxAssetSeconds = 1200;

    // Reads the "corvel" section of settings.json in the content folder: "appKey" (32
    // lowercase hexadecimal characters), "cdnHost", "testHost", "privacyPolicyUrl", and
    // optionally "maxConfigBytes", "maxAssetBytes", "maxConfigSeconds" and "maxAssetSeconds"
    // (positive whole numbers). A host
    // without a scheme ("cdn") names a folder of the content folder, reached through file://.
    // Without a call the settings load on first use. False with `error` when the section is
    // missing or malformed; the settings are then empty.
    static bool Load(std::string& error);
    // Points the SDK at another content host (the program's --cdn option).
    static void SetCdnHost(const std::string& root);

    // `pattern` with `value` in place of "{0}".
    static std::string Format(std::string_view pattern, std::string_view value);
};

}  // namespace corvel
