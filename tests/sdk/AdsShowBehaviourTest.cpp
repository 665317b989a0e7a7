/*
 * Checks the four strategies that decide which ad network is served next, and the factory that
 * picks a strategy from the metadata. Tests build a behaviour with Make, which also hands it the
 * networks, then read its choices as one string from Picks or, for the random one, as counts from
 * Draws. Success and failure reports are fed in between picks to show which strategies react to
 * them. Run lengths and the show type come from the metadata, so those tests load or change it
 * before they build the behaviour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Random.h"
#include "sdk/Corvel.h"
#include "sdk/ads/AdsShowBehaviourFactory.h"
#include "sdk/ads/AdsShowBehaviourRandom.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriority.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndForce.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndSpecified.h"
#include "sdk/utils/RandomWeightedPicker.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace corvel::AdsNetworks;
using corvel::Corvel;

// Tests tell networks apart by name and weight alone, so the id defaults to zero and the type
// fields are fixed.
AdsNetworkInfo Net(const std::string& name, double weight, int id = 0) {
    return {id, 1, name, "interstitial", weight};
}

// The names of `count` picks; "-" for a failed pick.
std::string Picks(IAdsShowBehaviour& behaviour, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        auto network = behaviour.Next();
        // Even a failed pick adds "-", so with the non-empty names used here only the first pick
        // finds the string empty. Two failures read "- -".
        if (!out.empty()) {
            out += ' ';
        }
        out += network ? network->NetworkName : std::string("-");
    }
    return out;
}

// One helper serves both constructor shapes: a behaviour that can take a metadata reader gets the
// SDK's, the others are built without arguments.
template <typename Behaviour>
std::unique_ptr<Behaviour> Make(std::vector<AdsNetworkInfo> networks) {
    std::unique_ptr<Behaviour> behaviour;
    // The choice has to be made at compile time: the branch not taken is discarded, and for a
    // behaviour without a matching constructor it would not compile.
    if constexpr (std::is_constructible_v<Behaviour, const corvel::Config::MetadataReader&>) {
        behaviour = std::make_unique<Behaviour>(Corvel::Metadata());
    } else {
        behaviour = std::make_unique<Behaviour>();
    }
    behaviour->Initialize(std::move(networks));
    return behaviour;
}

class ShowBehaviour : public Testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // A fixed seed makes the random draws repeat from run to run, so the tolerance check below
        // can't fail now and then.
        Engine::Random::InitState(20240601);
    }
    // How often each of the first two networks is drawn over many picks.
    std::pair<int, int> Draws(std::vector<AdsNetworkInfo> networks, int count,
                              int* failed = nullptr) {
        auto random = Make<AdsShowBehaviourRandom>(std::move(networks));
        std::pair<int, int> counts;
        for (int i = 0; i < count; ++i) {
            auto network = random->Next();
            if (!network) {
                // With a null `failed` the short circuit skips the increment, and the failed pick
                // then shows only as a gap between the two counts and `count`.
                failed && ++*failed;
            } else {
                (network->NetworkName == "a" ? counts.first : counts.second)++;
            }
        }
        return counts;
    }
};

TEST_F(ShowBehaviour, RandomDrawsInProportionToWeight) {
    const auto [a, b] = Draws({Net("a", 3), Net("b", 1)}, 20000);
    // Weights 3 and 1 give "a" a share of 3 / 4 = 0.75. Over 20000 draws the standard deviation is
    // about 0.003, so the tolerance is nearly five of them.
    EXPECT_NEAR(0.75, a / 20000.0, 0.015);
    // Failed picks are in neither count, so a full sum shows that there were none.
    EXPECT_EQ(20000, a + b);

    const auto [never, always] = Draws({Net("a", 0), Net("b", 2)}, 5000);
    EXPECT_EQ(0, never);
    EXPECT_EQ(5000, always);

    // When the weights add up to zero there is nothing to draw from and each pick comes back
    // empty. A lone network gets no exception.
    int failed = 0;
    Draws({Net("a", 0), Net("b", 0)}, 100, &failed);
    EXPECT_EQ(100, failed);
    failed = 0;
    Draws({Net("a", 0)}, 100, &failed);
    EXPECT_EQ(100, failed);
    failed = 0;
    const auto [single, none] = Draws({Net("a", 1)}, 5000, &failed);
    EXPECT_EQ(5000, single);
    EXPECT_EQ(0, failed);
}

TEST_F(ShowBehaviour, WeightedDrawExactlyAtTheTotalFails) {
    auto random = Make<AdsShowBehaviourRandom>({Net("a", 1)});
    // A generator state whose next draw is the top of the range: 1.0 exactly.
    Engine::Random::SetState({0u, 1u, 2u, 0x7FFFF0u});
    // The draw equals the total weight of 1, and no network covers that point, so the pick is
    // empty. The generator then moves on and the next pick succeeds, so the failure doesn't stick.
    EXPECT_FALSE(random->Next().has_value());
    EXPECT_TRUE(random->Next().has_value());
}

TEST_F(ShowBehaviour, PriorityCyclesFromHeaviestToLightestWhateverTheReports) {
    auto priority =
        Make<AdsShowBehaviourWeightIsPriority>({Net("w1", 1), Net("w5", 5), Net("w10", 10)});
    // The networks were given lightest first, so this order shows that the behaviour sorts them
    // itself.
    EXPECT_EQ("w10 w5", Picks(*priority, 2));
    priority->ReportNetworkFail(Net("w1", 1));
    priority->ReportNetworkSuccess(Net("w10", 10));
    // The cycle stood at w1 when the reports came in. The failure doesn't skip w1 and the success
    // doesn't bring w10 forward; after w1 it wraps round to w10.
    EXPECT_EQ("w1 w10 w5 w1", Picks(*priority, 4));
}

TEST_F(ShowBehaviour, ForceStaysWithANetworkUntilItFails) {
    auto force = Make<AdsShowBehaviourWeightIsPriorityAndForce>(
        {Net("w10", 10), Net("w5", 5), Net("w1", 1)});
    // Unlike the plain priority cycle, this one starts from the lightest network, and picking
    // alone doesn't move it on.
    EXPECT_EQ("w1 w1 w1", Picks(*force, 3));
    force->ReportNetworkFail(Net("w1", 1));
    EXPECT_EQ("w5 w5", Picks(*force, 2));
    force->ReportNetworkFail(Net("w10", 10));  // names another network: the top goes all the same
    EXPECT_EQ("w10", Picks(*force, 1));
    force->ReportNetworkFail(Net("w10", 10));
    // w1, w5 and w10 have each been given up by now, so the sequence starts over at w1 instead of
    // running dry.
    EXPECT_EQ("w1", Picks(*force, 1));

    force->ReportNetworkFail(Net("w1", 1));
    EXPECT_EQ("w5", Picks(*force, 1));
    force->ReportNetworkSuccess(Net("w5", 5));
    // A success doesn't keep w5 in place: serving goes back to the first network, w1.
    EXPECT_EQ("w1 w1", Picks(*force, 2));
}

TEST_F(ShowBehaviour, SpecifiedServesRunsOfTheLengthsInTheMetadata) {
    StartWithMetadata(R"([{"key": "a", "value": "2"}, {"key": "b", "value": " 3"}])");
    auto runs = Make<AdsShowBehaviourWeightIsPriorityAndSpecified>({Net("a", 1), Net("b", 2)});
    // The run lengths are 2 for a and 3 for b, whose value is read despite its leading space. One
    // round is 5 picks, so 8 picks end one into b's second run.
    EXPECT_EQ("a a b b b a a b", Picks(*runs, 8));

    // A failure hands over at once, whichever network the report names; the next network
    // starts with its whole run, and a success changes nothing.
    runs->ReportNetworkFail(Net("a", 1));  // b is serving: b hands over
    EXPECT_EQ("a a b b b a", Picks(*runs, 6));
    runs->ReportNetworkFail(Net("a", 1));  // a hands over in the middle of its run
    // a had served one pick of its two. The missing one isn't made up later: after b's three, a
    // serves two again.
    EXPECT_EQ("b b b a a", Picks(*runs, 5));
    runs->ReportNetworkSuccess(Net("a", 1));
    EXPECT_EQ("b b b", Picks(*runs, 3));
}

TEST_F(ShowBehaviour, SpecifiedRunLengthsDefaultToOneAndSkipZero) {
    // Only b has an entry, so a falls back to a run of one.
    StartWithMetadata(R"([{"key": "b", "value": "2"}])");
    EXPECT_EQ(
        "a b b a b b",
        Picks(*Make<AdsShowBehaviourWeightIsPriorityAndSpecified>({Net("a", 1), Net("b", 2)}), 6));

    Corvel::SetMetadataValue("a", "0");
    EXPECT_EQ(
        "b b b b",
        Picks(*Make<AdsShowBehaviourWeightIsPriorityAndSpecified>({Net("a", 1), Net("b", 2)}), 4));

    // A negative length counts like zero. With no network left to serve, picks come back empty
    // rather than searching for ever.
    Corvel::SetMetadataValue("a", "-1");
    Corvel::SetMetadataValue("b", "0");
    EXPECT_EQ(
        "- -",
        Picks(*Make<AdsShowBehaviourWeightIsPriorityAndSpecified>({Net("a", 1), Net("b", 2)}), 2));
}

TEST_F(ShowBehaviour, StacksServeTheLaterOfEqualWeightsFirst) {
    StartWithMetadata("[]");
    const std::vector<AdsNetworkInfo> tie = {Net("first", 1), Net("heavy", 5), Net("second", 1)};
    EXPECT_EQ("second", Picks(*Make<AdsShowBehaviourWeightIsPriorityAndForce>(tie), 1));
    // Without metadata each run is one pick long, so the serving order shows directly: the two
    // light networks, later one first, then the heavy one.
    EXPECT_EQ("second first heavy second",
              Picks(*Make<AdsShowBehaviourWeightIsPriorityAndSpecified>(tie), 4));
    // The cycle keeps configuration order among equals.
    EXPECT_EQ("heavy first second", Picks(*Make<AdsShowBehaviourWeightIsPriority>(tie), 3));
}

TEST_F(ShowBehaviour, FactoryChoosesByShowType) {
    struct Case {
        const char* value;
        const char* expected;
    };
    auto kind = [](const IAdsShowBehaviour& b) -> std::string {
        if (dynamic_cast<const AdsShowBehaviourWeightIsPriority*>(&b))
            return "priority";
        if (dynamic_cast<const AdsShowBehaviourWeightIsPriorityAndSpecified*>(&b))
            return "specified";
        if (dynamic_cast<const AdsShowBehaviourWeightIsPriorityAndForce*>(&b))
            return "force";
        if (dynamic_cast<const AdsShowBehaviourRandom*>(&b))
            return "random";
        // A type outside the four makes the comparison fail with a readable value.
        return "?";
    };
    EXPECT_EQ("random",
              kind(*AdsShowBehaviourFactory::Create(Corvel::Metadata())));  // no configuration yet

    StartWithMetadata("[]");
    EXPECT_EQ("random",
              kind(*AdsShowBehaviourFactory::Create(Corvel::Metadata())));  // no "show_type"
    // Besides the three known values, a number without a meaning and text that is no number both
    // end in the random behaviour.
    for (const Case& c : {Case{"1", "priority"}, Case{"2", "specified"}, Case{"3", "force"},
                          Case{"0", "random"}, Case{"7", "random"}, Case{"two", "random"}}) {
        log.Clear();
        Corvel::SetMetadataValue("show_type", c.value);
        EXPECT_EQ(c.expected, kind(*AdsShowBehaviourFactory::Create(Corvel::Metadata())))
            << c.value;
        // Only the text that can't be read as a number leaves a log entry; unknown numbers fall
        // back silently.
        EXPECT_EQ(std::string(c.value) == "two", !log.Entries().empty()) << c.value;
    }
}

}  // namespace
