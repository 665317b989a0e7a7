/*
 * Moves content files between disk and ordered JSON, and offers small helpers for editing the
 * components inside. Reading and writing both resolve the content path first and log their own
 * errors, so callers need only test the result. Writing lays the text out through Format, which
 * tries each value on one line and splits it only when it is too wide.
 */
#include "tools/outline/ContentJson.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"

namespace Tools::Outline {
namespace {

constexpr size_t LineWidth = 100;

std::string Inline(const OrderedJson& json) {
    if (json.is_object()) {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : json.items()) {
            text += (first ? "" : ", ") + OrderedJson(key).dump() + ": " + Inline(value);
            first = false;
        }
        return text + "}";
    }
    if (json.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < json.size(); ++i) {
            text += (i == 0 ? "" : ", ") + Inline(json[i]);
        }
        return text + "]";
    }
    return json.dump();
}

// `indent` is the column of the line's start and `prefix` the length of the label already written
// on it. At indent 4 after a label of 10 characters, a value has 86 left of the 100. Scalars and
// empty containers cannot be split, so they go out whole at any length.
void Format(const OrderedJson& json, size_t indent, size_t prefix, std::string& out) {
    std::string single = Inline(json);
    if (!json.is_structured() || json.empty() || indent + prefix + single.size() <= LineWidth) {
        out += single;
        return;
    }
    const std::string inner(indent + 2, ' ');
    const bool object = json.is_object();
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    // For an array, items() yields the positions as keys, so the key is written only for objects.
    for (const auto& [key, value] : json.items()) {
        out += inner;
        std::string label = object ? OrderedJson(key).dump() + ": " : "";
        out += label;
        Format(value, indent + 2, label.size(), out);
        out += ++i < json.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (object ? "}" : "]");
}

}  // namespace

// Casting straight to double would expose the float's rounding: 0.1f would be stored as
// 0.10000000149011612. Going through the shortest text gives the double 0.1, which still reads
// back as the same float.
OrderedJson FloatJson(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return static_cast<double>(value);
    }
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

OrderedJson PointsJson(const std::vector<Engine::Vector2>& points) {
    OrderedJson array = OrderedJson::array();
    for (const Engine::Vector2& p : points) {
        array.push_back({FloatJson(p.x), FloatJson(p.y)});
    }
    return array;
}

// `points` is left empty on failure, never half filled. An empty array is valid and returns true.
bool PointsFromJson(const OrderedJson& json, std::vector<Engine::Vector2>& points) {
    points.clear();
    if (!json.is_array()) {
        return false;
    }
    for (const OrderedJson& p : json) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            points.clear();
            return false;
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return true;
}

std::string FormatJson(const OrderedJson& json) {
    std::string out;
    Format(json, 0, 0, out);
    return out + "\n";
}

OrderedJson ReadContentJson(const std::string& contentPath) {
    std::filesystem::path file = Engine::Content::Resolve(contentPath);
    std::error_code ec;
    std::string text;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec) ||
        !Engine::AtomicFile::Read(file.string(), text)) {
        Engine::Log::Error("Outline: cannot read " + contentPath);
        return nullptr;
    }
    // With exceptions off, a syntax error comes back as a discarded value instead of being thrown.
    OrderedJson json = OrderedJson::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Engine::Log::Error("Outline: " + contentPath + " is not valid JSON");
        return nullptr;
    }
    return json;
}

bool WriteContentJson(const std::string& contentPath, const OrderedJson& json) {
    std::filesystem::path file = Engine::Content::Resolve(contentPath);
    if (file.empty()) {
        Engine::Log::Error("Outline: " + contentPath + " is not a path inside the content folder");
        return false;
    }
    std::error_code ec;
    // The error code is not examined here; if the folder could not be made, the write below fails
    // and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!Engine::AtomicFile::Write(file.string(), FormatJson(json), error)) {
        Engine::Log::Error("Outline: cannot write " + contentPath + ": " + error);
        return false;
    }
    return true;
}

// The pointer leads into the object's own array, so it holds only until components are added or
// removed.
OrderedJson* FindComponent(OrderedJson& object, const std::string& type) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) {
        return nullptr;
    }
    for (OrderedJson& component : *components) {
        if (component.is_object() && component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

// Appending may move the array's elements, so a reference from an earlier call must not be used
// after another component has been added.
OrderedJson& EnsureComponent(OrderedJson& object, const std::string& type) {
    if (OrderedJson* found = FindComponent(object, type)) {
        return *found;
    }
    // operator[] adds a null member when the key is missing; that, or any other value that is not
    // an array, is replaced by an empty array.
    OrderedJson& components = object["components"];
    if (!components.is_array()) {
        components = OrderedJson::array();
    }
    components.push_back({{"type", type}});
    return components.back();
}

OrderedJson ComponentRef(const std::string& objectPath, const std::string& component) {
    return {{"ref", objectPath}, {"component", component}};
}

}  // namespace Tools::Outline
