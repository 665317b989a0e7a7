/*
 * Converts between JSON text and the all-text record with nlohmann. Decode parses the whole text
 * first, then a Reader copies the known keys of the top object and of the objects in its three
 * lists into a local record. Reader and Decode share the caller's error string, which doubles as
 * the failure flag, so a misfit does not stop the reading and is checked once at the end.
 * ToIndentedText writes from the record, not from the original text, so ignored keys do not come
 * back.
 */
#include "sdk/config/ConfigurationJson.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace corvel::Config {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Reads fields of one JSON object, remembering the first thing that did not fit.
class Reader {
public:
    // Keeps a reference to the caller's string, which must be empty at this point, since text
    // already in it would count as a failure.
    explicit Reader(std::string& error) : _error(error) {}

    bool Failed() const { return !_error.empty(); }

    // An absent key and an explicit null both leave `field` as it was, which is empty in a fresh
    // record. `where` is the path put before the key in the message.
    void Text(const Json& object, const char* key, std::string& field, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            return;
        }
        if (it->is_string()) {
            field = it->get<std::string>();
        } else if (it->is_number() || it->is_boolean()) {
            // The text is written anew from the parsed value: 12 gives "12" and true gives "true",
            // but 1.50 gives "1.5".
            field = it->dump();
        } else {
            Fail(where + key + ": expected a string");
        }
    }

    // The array under `key` as a list of objects; null when it is absent.
    const Json* Objects(const Json& object, const char* key) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(std::string(key) + ": expected an array");
            return nullptr;
        }
        // The elements are checked before the list is handed out, so callers can treat each index
        // as an object; one bad element rejects the whole list.
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_object()) {
                Fail(std::string(key) + "[" + std::to_string(i) + "]: expected an object");
                return nullptr;
            }
        }
        return &*it;
    }

private:
    // Reading goes on after a misfit, so a later message must not replace the first.
    void Fail(const std::string& message) {
        if (_error.empty()) {
            _error = message;
        }
    }
    std::string& _error;
};

// Where("networks", 2) gives "networks[2].", so a misfit in that entry's weight reads
// "networks[2].weight: expected a string".
std::string Where(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "].";
}

}  // namespace

bool ConfigurationJson::Decode(const std::string& text, ConfigurationJson& out,
                               std::string& error) {
    out = ConfigurationJson{};
    error.clear();
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    if (!json.is_object()) {
        error = "the configuration is not a JSON object";
        return false;
    }
    // Filled apart from `out`, so that a misfit in a late field leaves `out` empty instead of half
    // filled.
    ConfigurationJson decoded;
    Reader read(error);
    read.Text(json, "app_id", decoded.app_id, "");
    read.Text(json, "config_ts", decoded.config_ts, "");
    read.Text(json, "adn_ts", decoded.adn_ts, "");
    read.Text(json, "cdn_ts", decoded.cdn_ts, "");
    read.Text(json, "meta_ts", decoded.meta_ts, "");
    if (const Json* networks = read.Objects(json, "networks")) {
        for (size_t i = 0; i < networks->size(); ++i) {
            const Json& n = (*networks)[i];
            const std::string where = Where("networks", i);
            NetworkJson& network = decoded.networks.emplace_back();
            read.Text(n, "network_id", network.network_id, where);
            read.Text(n, "type_id", network.type_id, where);
            read.Text(n, "network_iid", network.network_iid, where);
            read.Text(n, "type_iid", network.type_iid, where);
            read.Text(n, "weight", network.weight, where);
        }
    }
    if (const Json* content = read.Objects(json, "content")) {
        // Set before the loop, so that an empty array still gives a present, empty list.
        decoded.content.emplace();
        for (size_t i = 0; i < content->size(); ++i) {
            const Json& c = (*content)[i];
            const std::string where = Where("content", i);
            ContentJson& entry = decoded.content->emplace_back();
            read.Text(c, "name", entry.name, where);
            read.Text(c, "type", entry.type, where);
            read.Text(c, "file", entry.file, where);
            read.Text(c, "validto", entry.validto, where);
            read.Text(c, "limit", entry.limit, where);
            read.Text(c, "url", entry.url, where);
            read.Text(c, "metats", entry.metats, where);
            read.Text(c, "filets", entry.filets, where);
        }
    }
    if (const Json* meta = read.Objects(json, "meta")) {
        for (size_t i = 0; i < meta->size(); ++i) {
            const std::string where = Where("meta", i);
            MetaJson& entry = decoded.meta.emplace_back();
            read.Text((*meta)[i], "key", entry.key, where);
            read.Text((*meta)[i], "value", entry.value, where);
        }
    }
    if (read.Failed()) {
        return false;
    }
    out = std::move(decoded);
    return true;
}

std::string ConfigurationJson::ToIndentedText() const {
    // The ordered type keeps keys as inserted; the plain nlohmann type would sort them by name.
    OrderedJson json;
    json["app_id"] = app_id;
    json["config_ts"] = config_ts;
    json["adn_ts"] = adn_ts;
    json["cdn_ts"] = cdn_ts;
    json["meta_ts"] = meta_ts;
    json["networks"] = OrderedJson::array();
    for (const auto& n : networks) {
        // Each inner item is a pair starting with a string, which makes nlohmann build an object
        // here and not an array of arrays.
        json["networks"].push_back({{"network_id", n.network_id},
                                    {"type_id", n.type_id},
                                    {"network_iid", n.network_iid},
                                    {"type_iid", n.type_iid},
                                    {"weight", n.weight}});
    }
    if (content) {
        json["content"] = OrderedJson::array();
        for (const auto& c : *content) {
            json["content"].push_back({{"name", c.name},
                                       {"type", c.type},
                                       {"file", c.file},
                                       {"validto", c.validto},
                                       {"limit", c.limit},
                                       {"url", c.url},
                                       {"metats", c.metats},
                                       {"filets", c.filets}});
        }
    }
    json["meta"] = OrderedJson::array();
    for (const auto& m : meta) {
        json["meta"].push_back({{"key", m.key}, {"value", m.value}});
    }
    // Replacement keeps a line for a document whose text held bytes that are not UTF-8.
    return json.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace corvel::Config
