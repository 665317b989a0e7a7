// The configuration document as decoded: every scalar is text, exactly as the service sends
// it; ConfigurationParser turns it into typed values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvel::Config {

struct NetworkJson {
    std::string network_id;
    std::string type_id;
    std::string network_iid;
    std::string type_iid;
    std::string weight;
};

struct ContentJson {
    std::string name;
    std::string type;
    std::string file;
    std::string validto;
    std::string limit;
    std::string url;
    std::string metats;
    std::string filets;
};

struct MetaJson {
    std::string key;
    std::string value;
};

struct ConfigurationJson {
    std::string app_id;
    std::string config_ts;
    std::string adn_ts;
    std::string cdn_ts;
    std::string meta_ts;
    std::vector<NetworkJson> networks;
    // Absent when the document has no content list, which is not the same as an empty one.
    std::optional<std::vector<ContentJson>> content;
    std::vector<MetaJson> meta;

    // Fills `out` from a JSON object by exact key names; other keys are ignored and absent
    // keys leave their fields empty. Bare numbers and booleans are taken as their text. False
    // with the reader's description when the text is not such an object.
    static bool Decode(const std::string& text, ConfigurationJson& out, std::string& error);
    // The record written back out as indented JSON, fields in declaration order.
    std::string ToIndentedText() const;
};

}  // namespace corvel::Config
