/*
 * Sends JSON text through decoding and then parsing, and compares the resulting configuration and
 * log lines with the expected ones. Parse runs both stages into one configuration that the fixture
 * keeps between calls, so a second call also shows whether old values are cleared. With supplies a
 * valid head, leaving tests to spell out only the lists they are about. A bad timestamp or network
 * number ends the parse with false, while a bad content number is logged and the parse goes on.
 * The last test covers writing a document back to text.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/config/ConfigurationJson.h"
#include "sdk/config/ConfigurationParser.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using namespace corvel::Config;

class ConfigParse : public Testing::SdkFixture {
protected:
    // Decodes `text` (which must decode) and parses it.
    bool Parse(const std::string& text) {
        ConfigurationJson json;
        std::string error;
        // A text that doesn't decode is a mistake in the test itself, so it is reported here along
        // with the decoder's reason.
        EXPECT_TRUE(ConfigurationJson::Decode(text, json, error)) << error;
        // A planted value: a test that later finds the document's key here knows that the parser
        // overwrote it, even when the parse failed.
        configuration.ApplicationKey = "left over from before";
        return ConfigurationParser::Parse(json, configuration);
    }
    // The document's head (key and timestamps) with the rest given.
    static std::string With(const std::string& rest) {
        // The comma is added only in front of a non-empty rest, since a trailing one would not be
        // valid JSON. The spaces round 40 are deliberate: documents built on this head also rely
        // on numbers being trimmed.
        return R"({"app_id": "key", "config_ts": "10", "adn_ts": "20", "cdn_ts": "30", "meta_ts": " 40 ")" +
               (rest.empty() ? "" : ", " + rest) + "}";
    }
    Configuration configuration;
};

TEST_F(ConfigParse, FullDocumentFillsEveryField) {
    ASSERT_TRUE(Parse(With(R"(
        "networks": [
            {"network_id": "7", "type_id": "1", "network_iid": "applovin_maxsdk", "type_iid": "interstitial", "weight": "0.25"},
            {"network_id": "-3", "type_id": "2", "network_iid": "other", "type_iid": "video", "weight": "10"}],
        "content": [
            {"name": "promo", "type": "image", "file": "promo/a.png", "validto": "1900000000", "limit": "3",
             "url": "https://example.com/a", "metats": "5", "filets": "6"},
            {"name": "anim", "type": "gif"}, {"name": "clip", "type": "video"}],
        "meta": [{"key": "show_type", "value": "2"}, {"key": "k", "value": "v"}],
        "unknown_key": ["ignored"])")));

    EXPECT_EQ("key", configuration.ApplicationKey);
    EXPECT_EQ(10, configuration.ConfigurationTimestamp);
    EXPECT_EQ(20, configuration.AdsNetworksTimestamp);
    EXPECT_EQ(30, configuration.ContentTimestamp);
    EXPECT_EQ(40, configuration.MetadataTimestamp);
    ASSERT_EQ(2u, configuration.AdsNetworks.size());
    EXPECT_EQ((AdsNetworkInfo{7, 1, "applovin_maxsdk", "interstitial", 0.25}),
              configuration.AdsNetworks[0]);
    EXPECT_EQ((AdsNetworkInfo{-3, 2, "other", "video", 10.0}), configuration.AdsNetworks[1]);
    ASSERT_TRUE(configuration.Content.has_value());
    ASSERT_EQ(3u, configuration.Content->size());
    EXPECT_EQ((ContentEntry{"promo", ContentType::Image, "promo/a.png", 1900000000, 3,
                            "https://example.com/a", 5, 6}),
              (*configuration.Content)[0]);
    // Names aren't compared here; these two entries are in the document for their types.
    EXPECT_EQ(ContentType::Gif, (*configuration.Content)[1].Type);
    EXPECT_EQ(ContentType::Video, (*configuration.Content)[2].Type);
    ASSERT_TRUE(configuration.Metadata.has_value());
    EXPECT_EQ((std::vector<MetadataEntry>{{"show_type", "2"}, {"k", "v"}}),
              *configuration.Metadata);
    // Two content entries have no numbers and there is an unknown key, yet nothing is logged. A
    // missing content number is accepted, unlike a missing timestamp or network weight.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ConfigParse, OptionalListsMayBeMissingOrEmpty) {
    ASSERT_TRUE(Parse(With(R"("networks": [], "content": [])")));
    EXPECT_TRUE(configuration.AdsNetworks.empty());
    // A list that is present but empty is kept apart from a missing one: here the optional holds
    // an empty vector, further down it holds nothing.
    ASSERT_TRUE(configuration.Content.has_value());
    EXPECT_TRUE(configuration.Content->empty());
    // Without "meta" the metadata list exists and is empty.
    ASSERT_TRUE(configuration.Metadata.has_value());
    EXPECT_TRUE(configuration.Metadata->empty());

    ASSERT_TRUE(Parse(With("")));
    // The parse above had set Content, so this also shows that nothing carries over from one parse
    // to the next.
    EXPECT_FALSE(configuration.Content.has_value());
    EXPECT_TRUE(configuration.Metadata.has_value());
}

TEST_F(ConfigParse, ContentTypesMatchExactly) {
    ASSERT_TRUE(Parse(With(
        R"("content": [{"type": "Image"}, {"type": "image "}, {"type": "GIF"}, {}, {"type": "image"}])")));
    const auto& content = *configuration.Content;
    // Capitals, a trailing space and a missing type all end as Unknown. The names are not trimmed,
    // though numbers are.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ContentType::Unknown, content[i].Type) << i;
    }
    EXPECT_EQ(ContentType::Image, content[4].Type);
}

TEST_F(ConfigParse, BadContentNumberZeroesItAndTheRestOfItsEntryOnly) {
    ASSERT_TRUE(Parse(With(R"("content": [
        {"name": "a", "validto": "99", "limit": "ten", "metats": "5", "filets": "6"},
        {"name": "b", "validto": "1", "limit": "2", "metats": "3", "filets": "4"}])")));
    const auto& content = *configuration.Content;
    // The numbers are read in the order validto, limit, metats, filets. validto came before the
    // bad limit and keeps 99; limit becomes 0, and so do the two after it, although "5" and "6"
    // were readable.
    EXPECT_EQ((ContentEntry{"a", ContentType::Unknown, "", 99, 0, "", 0, 0}), content[0]);
    EXPECT_EQ((ContentEntry{"b", ContentType::Unknown, "", 1, 2, "", 3, 4}), content[1]);
    EXPECT_EQ((std::vector<std::string>{
                  Prefixed("content parse error: limit: \"ten\" is not a whole number")}),
              log.Messages());
    EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[0].Level);
}

TEST_F(ConfigParse, FailuresKeepWhatWasParsedBeforeThem) {
    struct Case {
        const char* name;
        std::string document;
        std::string error;
    };
    // A sound network to stand in front of the bad one, and in one case behind it as well, so that
    // the tests can see how far the parser got.
    const std::string one =
        R"({"network_id": "1", "type_id": "1", "network_iid": "n", "type_iid": "t", "weight": "1"})";
    // The checks after the loop pick cases 1 and 3 by position, so new cases belong at the end.
    const Case cases[] = {
        {"missing config_ts", R"({"app_id": "key", "adn_ts": "1", "cdn_ts": "1", "meta_ts": "1"})",
         "timestamps parser error: config_ts: \"\" is not a whole number"},
        {"bad meta_ts",
         R"({"app_id": "key", "config_ts": "10", "adn_ts": "20", "cdn_ts": "30", "meta_ts": "4x"})",
         "timestamps parser error: meta_ts: \"4x\" is not a whole number"},
        {"timestamp beyond 64 bits", R"({"app_id": "key", "config_ts": "99999999999999999999"})",
         "timestamps parser error: config_ts: \"99999999999999999999\" is out of the range of a "
         "64-bit integer"},
        {"network id 1.0",
         With(R"("networks": [)" + one +
              R"(, {"network_id": "1.0", "type_id": "1", "weight": "1"}, )" + one + "]"),
         "ads network parser error: network_id: \"1.0\" is not a whole number"},
        {"type id beyond 32 bits",
         With(R"("networks": [)" + one +
              R"(, {"network_id": "2", "type_id": "3000000000", "weight": "1"}])"),
         "ads network parser error: type_id: \"3000000000\" is out of the range of a 32-bit "
         "integer"},
        {"missing weight",
         With(R"("networks": [)" + one + R"(, {"network_id": "2", "type_id": "1"}])"),
         "ads network parser error: weight: \"\" is not a number"},
        {"weight nan",
         With(R"("networks": [)" + one +
              R"(, {"network_id": "2", "type_id": "1", "weight": "nan"}])"),
         "ads network parser error: weight: \"nan\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(Parse(c.document));
        // Exactly one line is expected: the parser stops at its first error. The document with the
        // oversized config_ts lacks the other three timestamps too, and they are not mentioned.
        EXPECT_EQ((std::vector<std::string>{Prefixed(c.error)}), log.Messages());
        EXPECT_EQ("key", configuration.ApplicationKey);
        // A finished parse sets Metadata even when the document has no "meta", so an unset one
        // shows that the parser stopped before that step.
        EXPECT_FALSE(configuration.Metadata.has_value());
        EXPECT_FALSE(configuration.Content.has_value());
    }

    // The timestamps before a failing one keep their values.
    EXPECT_FALSE(Parse(cases[1].document));
    EXPECT_EQ(10, configuration.ConfigurationTimestamp);
    EXPECT_EQ(30, configuration.ContentTimestamp);
    // "4x" gives 0 and not the 4 it starts with: a number counts only if its whole text is one.
    EXPECT_EQ(0, configuration.MetadataTimestamp);

    // Networks from the failing one on stay empty; the ones before are complete.
    EXPECT_FALSE(Parse(cases[3].document));
    // The list has a place for each of the three networks although the parse stopped at the
    // second. The third is as sound as the first but was never read.
    ASSERT_EQ(3u, configuration.AdsNetworks.size());
    EXPECT_EQ((AdsNetworkInfo{1, 1, "n", "t", 1.0}), configuration.AdsNetworks[0]);
    EXPECT_EQ(AdsNetworkInfo{}, configuration.AdsNetworks[1]);
    EXPECT_EQ(AdsNetworkInfo{}, configuration.AdsNetworks[2]);
}

TEST_F(ConfigParse, NumbersMayBeBareJsonNumbersOrPaddedText) {
    // Covers a bare number, a plus sign after a space, a trailing tab and a negative value. The
    // application id is left out too, and that is no error.
    ASSERT_TRUE(Parse(R"({"config_ts": 1, "adn_ts": " +2", "cdn_ts": "3\t", "meta_ts": "-4",
        "networks": [{"network_id": 5, "type_id": "6", "weight": 0.5}]})"));
    EXPECT_EQ(1, configuration.ConfigurationTimestamp);
    EXPECT_EQ(2, configuration.AdsNetworksTimestamp);
    EXPECT_EQ(3, configuration.ContentTimestamp);
    EXPECT_EQ(-4, configuration.MetadataTimestamp);
    // Names missing from a network become empty strings, whereas a missing number would end the
    // parse.
    EXPECT_EQ((AdsNetworkInfo{5, 6, "", "", 0.5}), configuration.AdsNetworks[0]);
}

TEST(ConfigurationJson, WritesItselfBackAsIndentedJsonInFieldOrder) {
    ConfigurationJson json;
    std::string error;
    // Both the top-level keys and the keys of the entry are in reverse order, so output that
    // merely copied the input would fail the checks.
    ASSERT_TRUE(ConfigurationJson::Decode(
        R"({"meta": [{"value": "1", "key": "a"}], "app_id": "k"})", json, error));
    const std::string text = json.ToIndentedText();
    EXPECT_LT(text.find("\"app_id\""), text.find("\"config_ts\""));
    // The input has no "networks", yet it must be written: were it missing, find would return
    // npos, which is never less than a position.
    EXPECT_LT(text.find("\"networks\""), text.find("\"meta\""));
    // An absent content list is left out altogether, so reading the text back doesn't turn it into
    // an empty one.
    EXPECT_EQ(std::string::npos, text.find("\"content\""));
    EXPECT_NE(std::string::npos, text.find("\n    \"app_id\": \"k\""));
    ConfigurationJson again;
    ASSERT_TRUE(ConfigurationJson::Decode(text, again, error));
    EXPECT_EQ("a", again.meta[0].key);
}

}  // namespace
