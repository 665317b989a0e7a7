/*
 * Sends asset lists through Encode and back through Decode, then hands Decode altered or handmade
 * CBOR to pin down how it refuses. Decode reports through its return value and two output
 * arguments, the list and an error text. The refusal tests start with one asset already in the
 * list and expect the size to stay one, so a failed decode must not clear or extend what the
 * caller holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/content/ContentStoreFormat.h"

namespace {

using corvel::Config::ContentType;
using corvel::Content::ContentAsset;
using corvel::Content::ContentStoreFormat;
using Result = ContentStoreFormat::DecodeResult;

// The numeric fields sit at the ends of their ranges, and the byte data holds zeros at the start
// and end, so narrowing a number or treating bytes as a C string would show up as a difference.
TEST(ContentStoreFormat, RestoresEveryMemberExactlyWithAbsentAndEmptyBytesApart) {
    const std::vector<ContentAsset> assets = {
        {"crosspromo_v", ContentType::Video, "promo/v.mp4", std::nullopt, 1, 2,
         "https://lugora.example.com", 3, 0},
        {"empty", ContentType::Image, "", std::vector<unsigned char>{}, 0, 0, "", 0, 0},
        {"binary", ContentType::Gif, "promo/\xC3\xA9t\xC3\xA9.gif",
         std::vector<unsigned char>{0x00, 0xFF, 0x89, 'P', 'N', 'G', 0x00},
         std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), "u",
         std::numeric_limits<std::int32_t>::min(), -1},
        {"unknown", ContentType::Unknown, "x", std::nullopt, -5, 7, "", 2147483647, 4102444800},
    };
    std::vector<ContentAsset> read;
    std::string error;
    ASSERT_EQ(Result::Decoded,
              ContentStoreFormat::Decode(ContentStoreFormat::Encode(assets), read, error));
    EXPECT_EQ(assets, read);
    // The optional is examined directly, so telling no bytes from zero bytes does not rest on how
    // ContentAsset compares itself.
    EXPECT_FALSE(read[0].Bytes);
    ASSERT_TRUE(read[1].Bytes);
    EXPECT_TRUE(read[1].Bytes->empty());

    // The list still holds the four assets from above, so an empty result shows that Decode
    // replaces the contents and does not append.
    ASSERT_EQ(Result::Decoded,
              ContentStoreFormat::Decode(ContentStoreFormat::Encode({}), read, error));
    EXPECT_TRUE(read.empty());
}

TEST(ContentStoreFormat, NamesTheRecordTypesAndTheNineMembersInOrder) {
    const std::string bytes = ContentStoreFormat::Encode(
        {{"a", ContentType::Image, "a.png", std::vector<unsigned char>{1, 2}, 4, 5, "u", 6, 7}});
    // The ordered type keeps keys as they were written. The default json type sorts them, which
    // would make the order check below meaningless.
    const auto document = nlohmann::ordered_json::from_cbor(bytes);
    EXPECT_EQ("corvel.Content.ContentAsset[]", document.at("$type"));
    const auto& asset = document.at("$values").at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : asset.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ((std::vector<std::string>{"$type", "Id", "Type", "FilePath", "Bytes", "FileTimestamp",
                                        "MetaTimestamp", "TargetUrl", "ShowLimit", "ValidTo"}),
              keys);
    EXPECT_EQ("corvel.Content.ContentAsset", asset.at("$type"));
    // The kind is written as the enumerator's number, so renumbering ContentType would change the
    // meaning of data already encoded.
    EXPECT_EQ(1, asset.at("Type"));
    EXPECT_TRUE(asset.at("Bytes").is_binary());
}

TEST(ContentStoreFormat, RefusesMembersOfTheWrongKindOrRange) {
    // Starts from a valid one-asset document, lets the case alter a single member and serialises
    // it again, so the refusal can be traced to that member alone.
    const auto encoded = [](auto change) {
        auto document = nlohmann::ordered_json::from_cbor(ContentStoreFormat::Encode(
            {{"a", ContentType::Image, "a.png", std::nullopt, 1, 1, "u", 1, 0}}));
        change(document["$values"][0]);
        std::string bytes;
        nlohmann::ordered_json::to_cbor(document, bytes);
        return bytes;
    };
    using Json = nlohmann::ordered_json;
    // Numeric cases sit just outside what the field can hold: 2147483648 is one more than the
    // largest 32-bit signed value, and the largest unsigned 64-bit value does not fit a signed
    // stamp.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"type beyond the enumeration", encoded([](Json& a) { a["Type"] = 4; })},
        {"limit beyond 32 bits", encoded([](Json& a) { a["ShowLimit"] = 2147483648LL; })},
        {"stamp beyond 64 bits",
         encoded([](Json& a) { a["ValidTo"] = std::numeric_limits<std::uint64_t>::max(); })},
        {"bytes as text", encoded([](Json& a) { a["Bytes"] = "abc"; })},
        {"id as a number", encoded([](Json& a) { a["Id"] = 1; })},
        {"stamp as a float", encoded([](Json& a) { a["FileTimestamp"] = 1.5; })},
        {"another record type", encoded([](Json& a) { a["$type"] = "Level"; })},
        {"a member missing", encoded([](Json& a) { a.erase("TargetUrl"); })},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::vector<ContentAsset> read = {ContentAsset{"kept"}};
        std::string error;
        EXPECT_EQ(Result::NotAnAssetList, ContentStoreFormat::Decode(bytes, read, error));
        EXPECT_EQ(1u, read.size());
    }
}

// The decoder recurses into every nested item, so nesting of any kind is limited before it
// runs; a stack overflow would crash every launch until the file was deleted.
TEST(ContentStoreFormat, NestingOfEveryKindIsRefusedBeforeDecoding) {
    struct Case {
        const char* Name;
        std::string Bytes;
        Result Expected;
    };
    // A repeated opening byte nests one level per byte without ever closing. The short inputs
    // cover the other side: seven one-element arrays around an empty one make eight levels, and
    // the indefinite string is valid CBOR that simply is not an asset list.
    const std::vector<Case> cases = {
        {"indefinite text strings", std::string(100000, '\x7F'), Result::Undecodable},
        {"indefinite byte strings", std::string(100000, '\x5F'), Result::Undecodable},
        {"a text chunk inside a byte string", std::string("\x5F\x61x\xFF", 4), Result::Undecodable},
        {"arrays", std::string(100000, '\x81'), Result::NotAnAssetList},
        {"indefinite arrays", std::string(100000, '\x9F'), Result::NotAnAssetList},
        {"maps", std::string(100000, '\xA1'), Result::NotAnAssetList},
        {"tags", std::string(100000, '\xC6'), Result::NotAnAssetList},
        {"a well-formed indefinite string", std::string("\x7F\x61x\x61y\xFF", 6),
         Result::NotAnAssetList},
        {"eight arrays deep", std::string(7, '\x81') + "\x80", Result::NotAnAssetList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<ContentAsset> read = {ContentAsset{"kept"}};
        std::string error;
        EXPECT_EQ(c.Expected, ContentStoreFormat::Decode(c.Bytes, read, error));
        // Error text is expected exactly when the input is Undecodable. For NotAnAssetList it
        // stays empty, so callers must look at the result and not at the text.
        EXPECT_EQ(c.Expected == Result::Undecodable, !error.empty());
        EXPECT_EQ(1u, read.size());
    }
}

}  // namespace
