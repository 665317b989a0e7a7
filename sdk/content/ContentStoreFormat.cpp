#include "sdk/content/ContentStoreFormat.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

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

// A first pass over the bytes that only checks that they decode, within the depth limit.
class Probe : public nlohmann::json_sax<Json> {
public:
    std::string Error;
    bool TooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        Error = error.what();
        return false;
    }

private:
    bool Enter() {
        TooDeep = ++_depth > MaxDepth;
        return !TooDeep;
    }
    bool Leave() {
        --_depth;
        return true;
    }
    int _depth = 0;
};

template <typename T>
bool ReadInteger(const Json& object, const char* key, T& value) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return false;
    }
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

bool ReadAsset(const Json& object, ContentAsset& asset) {
    if (!HasType(object, AssetType)) {
        return false;
    }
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
    if (bytes->is_binary()) {
        const auto& binary = bytes->get_binary();
        asset.Bytes.emplace(binary.begin(), binary.end());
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
    Probe probe;
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &probe, Json::input_format_t::cbor)) {
        if (probe.TooDeep) {
            return DecodeResult::NotAnAssetList;
        }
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
