/*
 * Converts the asset list to CBOR and back. Encoding builds one JSON document and serialises it.
 * Decoding goes through stages that each rely on the one before: a non-recursive nesting check, a
 * trial parse that yields the error text, the real parse, and then a strict reading of types and
 * members. One asset that does not fit refuses the whole list, and the caller's list is replaced
 * only at the very end.
 */
#include "sdk/content/ContentStoreFormat.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace corvel::Content {
namespace {

// Members are written in the record's order; a plain map would sort them.
using Json = nlohmann::ordered_json;

constexpr const char* TypeKey = "$type";
constexpr const char* ValuesKey = "$values";
constexpr const char* ListType = "corvel.Content.ContentAsset[]";
constexpr const char* AssetType = "corvel.Content.ContentAsset";

// The store is three levels deep; anything much deeper is not a store, and refusing it
// early keeps a hostile file from exhausting the stack of the recursive decoder.
constexpr int MaxDepth = 8;

// Fine means only that nesting is no obstacle to running the decoder; the bytes may still be
// invalid CBOR.
enum class Nesting { Fine, TooDeep, Malformed };

// Walks the items without recursion before the decoder sees them, counting every kind of
// nesting: arrays, maps, tags and the chunks of an indefinite-length string. Chunks that are
// themselves indefinite-length are not CBOR at all (the decoder would recurse through them
// without limit). Anything else it cannot follow (cut short, reserved bytes) is left to the
// decoder, which describes it.
Nesting CheckNesting(std::string_view bytes, std::string& error) {
    struct Open {
        std::uint64_t Remaining;  // items still to come; 0 while indefinite
        bool Indefinite;
        int StringMajor;  // the major type an indefinite string's chunks must have, else -1
    };
    std::vector<Open> open;
    size_t at = 0;
    // Reads the number that belongs to an item's first byte. Below 24, info is the number itself;
    // 24 to 27 announce 1, 2, 4 or 8 big-endian bytes, so info 25 followed by 01 00 gives 256.
    // False means a reserved info or too few bytes left.
    const auto argument = [&](int info, std::uint64_t& value) {
        if (info < 24) {
            value = static_cast<std::uint64_t>(info);
            return true;
        }
        if (info > 27) {
            return false;
        }
        const size_t length = size_t{1} << (info - 24);
        if (bytes.size() - at < length) {
            return false;
        }
        value = 0;
        for (size_t i = 0; i < length; ++i) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at++]);
        }
        return true;
    };
    while (at < bytes.size()) {
        const size_t start = at;
        const auto initial = static_cast<unsigned char>(bytes[at++]);
        // The top three bits give the kind of item and the low five its info: 0x83 is major 4 with
        // info 3, an array of three items.
        const int major = initial >> 5;
        const int info = initial & 0x1F;
        if (initial == 0xFF) {
            if (open.empty() || !open.back().Indefinite) {
                return Nesting::Fine;
            }
            // The closed container is itself a finished item, so control goes on to the loop
            // below, which counts it off in its parent.
            open.pop_back();
        } else {
            if (!open.empty() && open.back().StringMajor >= 0 &&
                (major != open.back().StringMajor || info == 31)) {
                error = "syntax error while parsing CBOR string at byte " +
                        std::to_string(start + 1) +
                        ": an indefinite-length string holds only definite-length strings of "
                        "its own kind";
                return Nesting::Malformed;
            }
            std::uint64_t value = 0;
            // Only strings, arrays and maps may be indefinite. Info 31 on an integer or a tag goes
            // to the argument reader, which refuses it.
            const bool indefinite =
                info == 31 && (major == 2 || major == 3 || major == 4 || major == 5);
            if (!indefinite && !argument(info, value)) {
                return Nesting::Fine;
            }
            bool container = indefinite;
            if (!indefinite && (major == 2 || major == 3)) {
                // Compared with the bytes left rather than by adding to the position, since a huge
                // declared length could make the sum wrap.
                if (value > bytes.size() - at) {
                    return Nesting::Fine;
                }
                at += static_cast<size_t>(value);
            } else if (!indefinite && (major == 4 || major == 5)) {
                // More members than bytes left cannot be real; the decoder reports the cut.
                if (value > bytes.size()) {
                    return Nesting::Fine;
                }
                // A map counts pairs but the walk counts items, so three pairs make 6. The bound
                // above keeps the doubling from overflowing.
                value *= major == 5 ? 2 : 1;
                // An empty array or map is complete at once. Opened with 0 remaining, it would
                // wrap around at the first decrement and never close.
                container = value > 0;
            } else if (major == 6) {
                value = 1;  // a tag wraps exactly one item, whatever its number
                container = true;
            }
            if (container) {
                // Eight containers may be open at once and a ninth is refused. Encode's output
                // opens three: the document, the list and one asset.
                if (static_cast<int>(open.size()) >= MaxDepth) {
                    return Nesting::TooDeep;
                }
                // An indefinite byte string (0x5F) records major 2, so its chunks must be major 2
                // as well; an indefinite array (0x9F) records -1 and takes items of any kind.
                open.push_back({value, indefinite, indefinite && major <= 3 ? major : -1});
                continue;
            }
        }
        // One item is complete: it may complete the containers around it.
        while (!open.empty() && !open.back().Indefinite && --open.back().Remaining == 0) {
            open.pop_back();
        }
        // The outermost item is complete, so the walk ends here and bytes after it are left to the
        // strict decoder.
        if (open.empty()) {
            return Nesting::Fine;
        }
    }
    return Nesting::Fine;
}

// A first pass over the bytes that only checks that they decode.
class Probe : public nlohmann::json_sax<Json> {
public:
    std::string Error;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // The text is copied because the exception is only lent for this call; returning false
        // ends the parse as failed.
        Error = error.what();
        return false;
    }
};

// Reads an integer member only if it fits T, leaving value untouched otherwise: 3000000000 is
// refused for a 32-bit member, whose maximum is 2147483647.
template <typename T>
bool ReadInteger(const Json& object, const char* key, T& value) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return false;
    }
    // Unsigned values are handled apart because one above the signed 64-bit maximum would turn
    // negative if read as int64.
    if (it->is_number_unsigned()) {
        const auto raw = it->get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        value = static_cast<T>(raw);
        return true;
    }
    const auto raw = it->get<std::int64_t>();
    if (raw < std::numeric_limits<T>::min() || raw > std::numeric_limits<T>::max()) {
        return false;
    }
    value = static_cast<T>(raw);
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& value) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return false;
    }
    value = it->get<std::string>();
    return true;
}

bool HasType(const Json& object, const char* type) {
    std::string name;
    return object.is_object() && ReadString(object, TypeKey, name) && name == type;
}

// Every member must be present with the right type, while extra members are ignored. On failure
// the asset may be half filled, so the caller must discard it.
bool ReadAsset(const Json& object, ContentAsset& asset) {
    if (!HasType(object, AssetType)) {
        return false;
    }
    // Checked as a plain integer before the cast, so that no value outside Unknown to Video enters
    // the enum.
    std::int32_t type = 0;
    if (!ReadString(object, "Id", asset.Id) || !ReadInteger(object, "Type", type) ||
        type < static_cast<std::int32_t>(Config::ContentType::Unknown) ||
        type > static_cast<std::int32_t>(Config::ContentType::Video) ||
        !ReadString(object, "FilePath", asset.FilePath)) {
        return false;
    }
    asset.Type = static_cast<Config::ContentType>(type);
    const auto bytes = object.find("Bytes");
    if (bytes == object.end()) {
        return false;
    }
    // Null is accepted and leaves Bytes as constructed; it is what Encode writes for an asset
    // without data.
    if (bytes->is_binary()) {
        const auto& binary = bytes->get_binary();
        asset.Bytes = Utils::SharedBytes::Buffer(binary.begin(), binary.end());
    } else if (!bytes->is_null()) {
        return false;
    }
    return ReadInteger(object, "FileTimestamp", asset.FileTimestamp) &&
           ReadInteger(object, "MetaTimestamp", asset.MetaTimestamp) &&
           ReadString(object, "TargetUrl", asset.TargetUrl) &&
           ReadInteger(object, "ShowLimit", asset.ShowLimit) &&
           ReadInteger(object, "ValidTo", asset.ValidTo);
}

}  // namespace

std::string ContentStoreFormat::Encode(const std::vector<ContentAsset>& assets) {
    Json values = Json::array();
    for (const auto& asset : assets) {
        Json object = Json::object();
        object[TypeKey] = AssetType;
        object["Id"] = asset.Id;
        object["Type"] = static_cast<std::int32_t>(asset.Type);
        object["FilePath"] = asset.FilePath;
        // Json::binary makes this a CBOR byte string; a plain vector of bytes would become an
        // array of numbers, which ReadAsset refuses.
        object["Bytes"] = asset.Bytes ? Json::binary(*asset.Bytes) : Json(nullptr);
        object["FileTimestamp"] = asset.FileTimestamp;
        object["MetaTimestamp"] = asset.MetaTimestamp;
        object["TargetUrl"] = asset.TargetUrl;
        object["ShowLimit"] = asset.ShowLimit;
        object["ValidTo"] = asset.ValidTo;
        values.push_back(std::move(object));
    }
    Json document = Json::object();
    document[TypeKey] = ListType;
    document[ValuesKey] = std::move(values);
    std::string bytes;
    Json::to_cbor(document, bytes);
    return bytes;
}

ContentStoreFormat::DecodeResult ContentStoreFormat::Decode(std::string_view bytes,
                                                            std::vector<ContentAsset>& assets,
                                                            std::string& error) {
    switch (CheckNesting(bytes, error)) {
        case Nesting::TooDeep:
            return DecodeResult::NotAnAssetList;
        case Nesting::Malformed:
            return DecodeResult::Undecodable;
        case Nesting::Fine:
            break;
    }
    // The real parse below runs with exceptions off and would give only a discarded value, so this
    // pass supplies the reason for a failure.
    Probe probe;
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &probe, Json::input_format_t::cbor)) {
        error = probe.Error;
        return DecodeResult::Undecodable;
    }
    const Json document = Json::from_cbor(bytes.begin(), bytes.end(), true, false);
    if (!HasType(document, ListType)) {
        return DecodeResult::NotAnAssetList;
    }
    const auto values = document.find(ValuesKey);
    if (values == document.end() || !values->is_array()) {
        return DecodeResult::NotAnAssetList;
    }
    // Collected apart so that a bad asset late in the list leaves the caller's list as it was.
    std::vector<ContentAsset> read;
    read.reserve(values->size());
    for (const auto& object : *values) {
        ContentAsset asset;
        if (!ReadAsset(object, asset)) {
            return DecodeResult::NotAnAssetList;
        }
        read.push_back(std::move(asset));
    }
    assets = std::move(read);
    return DecodeResult::Decoded;
}

}  // namespace corvel::Content
