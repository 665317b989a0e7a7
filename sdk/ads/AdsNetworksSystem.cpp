/*
 * Groups the configured networks by ad type and answers which network should serve a type next.
 * The constructor does all the sorting: it fills the groups, hands each group's networks to its
 * own show behaviour, and then derives the lists of supported types and networks. Afterwards a
 * request finds its group by id or name and is passed on to that behaviour. Reported outcomes take
 * the same path back, so a behaviour that listens to them can change its later picks.
 */
#include "sdk/ads/AdsNetworksSystem.h"

#include <algorithm>
#include <map>
#include <utility>

#include "sdk/ads/AdsShowBehaviourFactory.h"
#include "sdk/utils/Logger.h"

namespace corvel::AdsNetworks {
namespace {

constexpr const char* UnknownTypeId = "couldn't find ad type by id.";
constexpr const char* UnknownTypeName = "couldn't find ad type by name: ";

}  // namespace

AdsNetworksSystem::AdsNetworksGroup::AdsNetworksGroup(
    std::int32_t typeId, std::string typeName, std::unique_ptr<IAdsShowBehaviour> showBehaviour)
    : TypeId(typeId), TypeName(std::move(typeName)), _showBehaviour(std::move(showBehaviour)) {}

// Call once Networks is complete: the behaviour works on the list as it stands now, and a network
// added later would reach neither it nor CachedNetworks. Clearing first keeps a repeated call from
// doubling the cached entries.
void AdsNetworksSystem::AdsNetworksGroup::FinalizeInitialization() {
    _showBehaviour->Initialize(Networks);
    CachedNetworks.clear();
    for (const auto& network : Networks) {
        CachedNetworks.push_back({network.Id, network.NetworkName});
    }
}

std::optional<AdsNetworkInfo> AdsNetworksSystem::AdsNetworksGroup::Next() {
    return _showBehaviour->Next();
}

void AdsNetworksSystem::AdsNetworksGroup::ReportNetworkSuccess(const std::string& networkName) {
    if (const AdsNetworkInfo* network = Find(networkName)) {
        _showBehaviour->ReportNetworkSuccess(*network);
    }
}

void AdsNetworksSystem::AdsNetworksGroup::ReportNetworkFail(const std::string& networkName) {
    if (const AdsNetworkInfo* network = Find(networkName)) {
        _showBehaviour->ReportNetworkFail(*network);
    }
}

// The result points into Networks and is valid only until that vector changes. With duplicate
// names the first in configuration order wins.
const AdsNetworkInfo* AdsNetworksSystem::AdsNetworksGroup::Find(
    const std::string& networkName) const {
    auto it = std::find_if(Networks.begin(), Networks.end(),
                           [&](const auto& n) { return n.NetworkName == networkName; });
    return it == Networks.end() ? nullptr : &*it;
}

AdsNetworksSystem::AdsNetworksSystem(std::vector<AdsNetworkInfo> networks,
                                     const Config::MetadataReader& metadata) {
    std::map<std::int32_t, AdsNetworksGroup*> byTypeId;
    for (const auto& network : networks) {
        // A new id gets a null slot, and the reference lets the assignment below fill that slot in
        // the map. Type ids 2, 1, 2 thus give two groups in the order 2, 1, the first holding two
        // networks. A group takes its name from the first network with its id; a different name on
        // a later one is ignored.
        AdsNetworksGroup*& group = byTypeId[network.TypeId];
        if (group == nullptr) {
            _groups.push_back(std::make_unique<AdsNetworksGroup>(
                network.TypeId, network.TypeName, AdsShowBehaviourFactory::Create(metadata)));
            group = _groups.back().get();
        }
        group->Networks.push_back(network);
    }
    for (auto& group : _groups) {
        group->FinalizeInitialization();
    }
    // The move has to follow the grouping loop, which still reads `networks`; from here on only
    // _allNetworks holds the entries.
    _allNetworks = std::move(networks);
    for (const auto& group : _groups) {
        _supportedAdsTypes.push_back({group->TypeId, group->TypeName});
    }
    // A network that serves several ad types appears once per type in the configuration but is
    // listed once here. Ids 5, 7, 5 give 5, 7, with the name from the first entry of each.
    for (const auto& network : _allNetworks) {
        const bool known = std::any_of(_supportedAdsNetworks.begin(), _supportedAdsNetworks.end(),
                                       [&](const auto& n) { return n.NetworkId == network.Id; });
        if (!known) {
            _supportedAdsNetworks.push_back({network.Id, network.NetworkName});
        }
    }
}

SupportedAdsNetwork AdsNetworksSystem::NextAdNetworkForType(std::int32_t adTypeId) {
    auto it = std::find_if(_groups.begin(), _groups.end(),
                           [&](const auto& g) { return g->TypeId == adTypeId; });
    if (it != _groups.end()) {
        // Asking is not a plain read: a behaviour may advance with each pick, so two calls in a
        // row can name different networks.
        if (auto network = (*it)->Next()) {
            return {network->Id, network->NetworkName};
        }
    }
    Utils::Logger::Error(UnknownTypeId);
    return SupportedAdsNetwork::Empty();
}

SupportedAdsNetwork AdsNetworksSystem::NextAdNetworkForType(const std::string& adTypeName) {
    if (const AdsNetworksGroup* group = FindGroup(adTypeName)) {
        // Goes on by id, which is unique among the groups, while a name need not be.
        return NextAdNetworkForType(group->TypeId);
    }
    Utils::Logger::Error(UnknownTypeName + adTypeName);
    return SupportedAdsNetwork::Empty();
}

std::optional<std::vector<SupportedAdsNetwork>> AdsNetworksSystem::GetSupportedAdsNetworksForType(
    const std::string& adTypeName) const {
    if (const AdsNetworksGroup* group = FindGroup(adTypeName)) {
        return group->CachedNetworks;
    }
    Utils::Logger::Error(UnknownTypeName + adTypeName);
    return std::nullopt;
}

void AdsNetworksSystem::ReportAdNetworkSuccess(const std::string& adTypeName,
                                               const std::string& networkName) {
    if (AdsNetworksGroup* group = FindGroup(adTypeName)) {
        group->ReportNetworkSuccess(networkName);
        return;
    }
    Utils::Logger::Error(UnknownTypeId);
}

void AdsNetworksSystem::ReportAdNetworkFail(const std::string& adTypeName,
                                            const std::string& networkName) {
    if (AdsNetworksGroup* group = FindGroup(adTypeName)) {
        group->ReportNetworkFail(networkName);
        return;
    }
    Utils::Logger::Error(UnknownTypeId);
}

AdsNetworksSystem::AdsNetworksGroup* AdsNetworksSystem::FindGroup(const std::string& adTypeName) {
    // The as_const selects the const overload; without it this function would call itself
    // endlessly. Casting the const away is valid because this object was reached as non-const.
    return const_cast<AdsNetworksGroup*>(std::as_const(*this).FindGroup(adTypeName));
}

const AdsNetworksSystem::AdsNetworksGroup* AdsNetworksSystem::FindGroup(
    const std::string& adTypeName) const {
    // If two type ids share a name, the group created first answers for it, and the other can be
    // reached only by id.
    auto it = std::find_if(_groups.begin(), _groups.end(),
                           [&](const auto& g) { return g->TypeName == adTypeName; });
    return it == _groups.end() ? nullptr : it->get();
}

}  // namespace corvel::AdsNetworks
