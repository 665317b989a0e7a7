// The registry of ad networks per ad type: one group per type id, each with its own show
// behaviour that picks the next network and hears how the shows went.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/IAdsShowBehaviour.h"
#include "sdk/ads/SupportedAds.h"
#include "sdk/config/Configuration.h"
#include "sdk/config/MetadataReader.h"

namespace corvel::AdsNetworks {

class AdsNetworksSystem {
public:
    class AdsNetworksGroup {
    public:
        AdsNetworksGroup(std::int32_t typeId, std::string typeName,
                         std::unique_ptr<IAdsShowBehaviour> showBehaviour);

        const std::int32_t TypeId;
        const std::string TypeName;
        // Every network of this type id in configuration order, duplicates kept.
        std::vector<AdsNetworkInfo> Networks;
        std::vector<SupportedAdsNetwork> CachedNetworks;

        // Hands the behaviour its networks and fills CachedNetworks.
        void FinalizeInitialization();
        std::optional<AdsNetworkInfo> Next();
        // Passes the outcome for the first network of that name; unknown names change nothing.
        void ReportNetworkSuccess(const std::string& networkName);
        void ReportNetworkFail(const std::string& networkName);

    private:
        const AdsNetworkInfo* Find(const std::string& networkName) const;
        std::unique_ptr<IAdsShowBehaviour> _showBehaviour;
    };

    // Creates one behaviour per ad type through AdsShowBehaviourFactory, which reads the
    // metadata, so the configuration must be in place first; `metadata` must outlive the
    // registry.
    AdsNetworksSystem(std::vector<AdsNetworkInfo> networks, const Config::MetadataReader& metadata);

    const std::vector<SupportedAdsType>& SupportedAdsTypes() const { return _supportedAdsTypes; }
    const std::vector<SupportedAdsNetwork>& SupportedAdsNetworks() const {
        return _supportedAdsNetworks;
    }

    // The empty network, with an error line, when the type is unknown or its behaviour cannot
    // name a network.
    SupportedAdsNetwork NextAdNetworkForType(std::int32_t adTypeId);
    SupportedAdsNetwork NextAdNetworkForType(const std::string& adTypeName);
    // Absent, with an error line, when no type has that name.
    std::optional<std::vector<SupportedAdsNetwork>> GetSupportedAdsNetworksForType(
        const std::string& adTypeName) const;
    void ReportAdNetworkSuccess(const std::string& adTypeName, const std::string& networkName);
    void ReportAdNetworkFail(const std::string& adTypeName, const std::string& networkName);

private:
    AdsNetworksGroup* FindGroup(const std::string& adTypeName);
    const AdsNetworksGroup* FindGroup(const std::string& adTypeName) const;

    std::vector<std::unique_ptr<AdsNetworksGroup>> _groups;
    std::vector<AdsNetworkInfo> _allNetworks;
    std::vector<SupportedAdsType> _supportedAdsTypes;
    std::vector<SupportedAdsNetwork> _supportedAdsNetworks;
};

}  // namespace corvel::AdsNetworks
