/*
 * Checks the ads registry, which groups networks by type id and lets a show behaviour, chosen by
 * the "show_type" metadata, pick the next network in each group. The Registry tests set the
 * metadata first, then build a registry and look at its lists, picks and log messages. The last
 * test bypasses the registry and drives one group with a spy behaviour to see what is passed on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/Corvel.h"
#include "sdk/ads/AdsNetworksSystem.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace corvel::AdsNetworks;
using corvel::Corvel;

// Also logged when a type is found but its behaviour yields no network, and when a report names an
// unknown type, so it does not always mean a lookup by id.
constexpr const char* ById = "couldn't find ad type by id.";

AdsNetworkInfo Net(int id, int typeId, const std::string& name, const std::string& typeName,
                   double weight = 1.0) {
    // The weight defaults to 1 for tests in which it plays no part.
    return {id, typeId, name, typeName, weight};
}

class Registry : public Testing::SdkFixture {
protected:
    // The registry's behaviours come from the metadata "show_type".
    void ShowType(const char* value) {
        // ShowType("1") gives [{"key": "show_type", "value": "1"}]. It has to run before the
        // registry is built from Corvel::Metadata().
        StartWithMetadata(std::string(R"([{"key": "show_type", "value": ")") + value + "\"}]");
        // Drops what starting up may have logged, so tests can compare the whole log with their
        // own messages.
        log.Clear();
    }
};

TEST_F(Registry, GroupsNetworksByTypeIdInOrderOfFirstAppearance) {
    ShowType("1");
    AdsNetworksSystem registry({Net(1, 1, "one", "interstitial"), Net(2, 2, "two", "video"),
                                Net(2, 1, "two again", "rewarded?")},
                               Corvel::Metadata());

    EXPECT_EQ((std::vector<SupportedAdsType>{{1, "interstitial"}, {2, "video"}}),
              registry.SupportedAdsTypes());
    // The first name seen for a network id is the one kept.
    EXPECT_EQ((std::vector<SupportedAdsNetwork>{{1, "one"}, {2, "two"}}),
              registry.SupportedAdsNetworks());
    // Names are kept per group: network 2 is "two again" here, though the overall list above keeps
    // "two", which was seen first.
    EXPECT_EQ((std::vector<SupportedAdsNetwork>{{1, "one"}, {2, "two again"}}),
              registry.GetSupportedAdsNetworksForType("interstitial"));
    EXPECT_EQ((std::vector<SupportedAdsNetwork>{{2, "two"}}),
              registry.GetSupportedAdsNetworksForType("video"));
    // A later network of the same type id joined under the first name.
    EXPECT_FALSE(registry.GetSupportedAdsNetworksForType("rewarded?").has_value());
}

TEST_F(Registry, EmptyRegistryNamesNoNetworkAndSaysWhy) {
    AdsNetworksSystem registry({}, Corvel::Metadata());
    EXPECT_TRUE(registry.SupportedAdsTypes().empty());
    EXPECT_EQ(SupportedAdsNetwork::Empty(), registry.NextAdNetworkForType(1));
    EXPECT_EQ(SupportedAdsNetwork::Empty(), registry.NextAdNetworkForType("interstitial"));
    EXPECT_FALSE(registry.GetSupportedAdsNetworksForType("video").has_value());
    // Reports for an unknown type are dropped with the by-id message, although they pass the
    // type's name; these are the last two entries expected below.
    registry.ReportAdNetworkSuccess("interstitial", "one");
    registry.ReportAdNetworkFail("interstitial", "one");
    EXPECT_EQ(
        (std::vector<std::string>{
            Prefixed(ById), Prefixed("couldn't find ad type by name: interstitial"),
            Prefixed("couldn't find ad type by name: video"), Prefixed(ById), Prefixed(ById)}),
        log.Messages());
}

TEST_F(Registry, LookupsByNameUseTheEarlierOfTwoGroupsWithOneName) {
    ShowType("1");
    AdsNetworksSystem registry(
        {Net(1, 10, "early", "interstitial"), Net(2, 20, "late", "interstitial")},
        Corvel::Metadata());
    for (int i = 0; i < 3; ++i) {
        // Repeated because show type 1 advances with each pick: were the groups merged, "late"
        // would turn up in one of these rounds.
        EXPECT_EQ((SupportedAdsNetwork{1, "early"}), registry.NextAdNetworkForType("interstitial"));
    }
    EXPECT_EQ((SupportedAdsNetwork{2, "late"}), registry.NextAdNetworkForType(20));
}

TEST_F(Registry, EachTypeAdvancesItsOwnBehaviour) {
    ShowType("1");
    AdsNetworksSystem registry(
        {Net(1, 1, "i10", "interstitial", 10), Net(2, 1, "i5", "interstitial", 5),
         Net(1, 2, "v10", "video", 10), Net(2, 2, "v5", "video", 5)},
        Corvel::Metadata());
    EXPECT_EQ("i10", registry.NextAdNetworkForType("interstitial").NetworkName);
    EXPECT_EQ("i5", registry.NextAdNetworkForType("interstitial").NetworkName);
    // Video starts at its own heaviest network; a position shared with interstitial, already two
    // picks on, would not be tied to this list.
    EXPECT_EQ("v10", registry.NextAdNetworkForType("video").NetworkName);
}

TEST_F(Registry, ReportsReachTheTypesBehaviourForKnownNetworksOnly) {
    ShowType("3");
    AdsNetworksSystem registry(
        {Net(1, 1, "heavy", "interstitial", 5), Net(2, 1, "light", "interstitial", 1)},
        Corvel::Metadata());
    EXPECT_EQ("light", registry.NextAdNetworkForType(1).NetworkName);
    registry.ReportAdNetworkFail("interstitial", "");         // the empty network: nothing
    registry.ReportAdNetworkFail("interstitial", "unknown");  // not in the group: nothing
    // Still "light": had either report above counted as a failure of the current network, this
    // pick would have moved on to "heavy", as it does after the real failure below.
    EXPECT_EQ("light", registry.NextAdNetworkForType(1).NetworkName);
    EXPECT_TRUE(log.Entries().empty());
    registry.ReportAdNetworkFail("interstitial", "light");
    EXPECT_EQ("heavy", registry.NextAdNetworkForType(1).NetworkName);
    registry.ReportAdNetworkSuccess("interstitial", "heavy");
    // The success reported for "heavy" sends the choice back to the lightest network.
    EXPECT_EQ("light", registry.NextAdNetworkForType(1).NetworkName);
}

TEST_F(Registry, FailedPickIsReportedAsAnUnknownType) {
    // Weighted draws over nothing but weight 0, and runs of length 0: no network to name.
    for (const char* showType : {"0", "2"}) {
        ShowType(showType);
        // The key equals the network's name and gives it a run of length 0, while the weight 0
        // below serves the weighted draw.
        Corvel::SetMetadataValue("zero", "0");
        AdsNetworksSystem registry({Net(1, 1, "zero", "interstitial", 0)}, Corvel::Metadata());
        EXPECT_EQ(SupportedAdsNetwork::Empty(), registry.NextAdNetworkForType("interstitial"))
            << showType;
        EXPECT_EQ((std::vector<std::string>{Prefixed(ById)}), log.Messages()) << showType;
        // Clears the SDK's state so the next show type can start with its own metadata.
        Corvel::ResetState();
    }
}

// Records what the registry's group passes on.
class SpyBehaviour : public IAdsShowBehaviour {
public:
    void Initialize(std::vector<AdsNetworkInfo> networks) override {
        initialized = std::move(networks);
    }
    void ReportNetworkSuccess(const AdsNetworkInfo& network) override {
        successes.push_back(network);
    }
    void ReportNetworkFail(const AdsNetworkInfo& network) override { failures.push_back(network); }
    // Never offers a network; the test using it only follows reports and initialization.
    std::optional<AdsNetworkInfo> Next() override { return std::nullopt; }

    std::vector<AdsNetworkInfo> initialized, successes, failures;
};

TEST(RegistryGroup, ReportForADuplicatedNetworkGoesOnceWithTheFirst) {
    auto spy = std::make_unique<SpyBehaviour>();
    // The group takes over the spy, so this plain pointer is valid only while the group lives.
    SpyBehaviour* seen = spy.get();
    AdsNetworksSystem::AdsNetworksGroup group(1, "interstitial", std::move(spy));
    group.Networks = {Net(1, 1, "twice", "interstitial", 3), Net(2, 1, "other", "interstitial"),
                      Net(3, 1, "twice", "interstitial", 7)};
    // Hands the networks to the behaviour and builds CachedNetworks, so Networks must be filled
    // before it. Both keep the duplicate name, in the original order.
    group.FinalizeInitialization();

    EXPECT_EQ(group.Networks, seen->initialized);
    EXPECT_EQ((std::vector<SupportedAdsNetwork>{{1, "twice"}, {2, "other"}, {3, "twice"}}),
              group.CachedNetworks);
    group.ReportNetworkSuccess("twice");
    group.ReportNetworkFail("twice");
    // "twice" matches ids 1 and 3, but only the first match, id 1, is passed on, and only once.
    ASSERT_EQ(1u, seen->successes.size());
    EXPECT_EQ(1, seen->successes[0].Id);
    ASSERT_EQ(1u, seen->failures.size());
    EXPECT_EQ(1, seen->failures[0].Id);
}

}  // namespace
