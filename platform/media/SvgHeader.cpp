/*
 * Scans the root tag of an SVG text to learn its size and to split the document for rewriting.
 * Read finds the tag, walks its attributes, takes out those that set size or fit, and stores the
 * rest as RootTag with the inner drawing as Content. NativeSize then works from the numbers Read
 * stored, so it is meaningful only after Read has succeeded. A size it cannot settle comes back
 * empty, and the caller has to measure the drawing instead.
 */
#include "platform/media/SvgHeader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A length attribute in pixels; nothing for relative units or text that is not a length.
std::optional<float> ParseLength(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value)) {
        return std::nullopt;
    }
    while (IsSpace(*end)) {
        ++end;
    }
    struct Unit {
        const char* Name;
        float Pixels;
    };
    // Matched exactly and in lower case, with a bare number taken as pixels. "36pt" gives 36 * 96
    // / 72 = 48, while "50%" and "2em" find no entry and give nothing.
    static constexpr Unit Units[] = {
        {"", 1.0f},           {"px", 1.0f},          {"pt", 96.0f / 72.0f},
        {"pc", 96.0f / 6.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
        {"in", 96.0f}};
    std::string unit(end);
    while (!unit.empty() && IsSpace(unit.back())) {
        unit.pop_back();
    }
    for (const Unit& u : Units) {
        if (unit == u.Name) {
            return value * u.Pixels;
        }
    }
    return std::nullopt;
}

// Four numbers separated by spaces or commas; zero-sized otherwise.
Rect ParseViewBox(const std::string& text) {
    float values[4] = {};
    const char* p = text.c_str();
    for (float& v : values) {
        while (IsSpace(*p) || *p == ',') {
            ++p;
        }
        char* end = nullptr;
        v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v)) {
            return {};
        }
        p = end;
    }
    // Both sides must be above 0, so a caller may test the width alone to know whether a view box
    // was given.
    if (!(values[2] > 0.0f) || !(values[3] > 0.0f)) {
        return {};
    }
    return {values[0], values[1], values[2], values[3]};
}

// The opening tag of the root element: "<svg" followed by a space, '/' or '>'.
size_t FindRoot(const std::string& text) {
    for (size_t at = text.find("<svg"); at != std::string::npos; at = text.find("<svg", at + 4)) {
        // The character after the name is checked so that longer names beginning with "<svg" are
        // passed over. The zero used at the end of the text matches none of the accepted
        // characters.
        const char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (IsSpace(next) || next == '/' || next == '>') {
            return at;
        }
    }
    return std::string::npos;
}

}  // namespace

bool SvgHeader::Read(const std::string& text, SvgHeader& out) {
    // Cleared first and filled only at the end, so a failed read leaves an empty header rather
    // than a partial one.
    out = {};
    SvgHeader h;
    const size_t open = FindRoot(text);
    if (open == std::string::npos) {
        return false;
    }
    // Walks the attributes one by one (quoted values may hold '>' or '/'), keeping every one
    // but the size attributes.
    std::string tag = "<svg";
    size_t i = open + 4;
    while (true) {
        // Remembers where the whitespace before the attribute starts, so that a kept attribute is
        // copied with its separator.
        const size_t gap = i;
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            return false;
        }
        if (text[i] == '>' || (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>')) {
            h.SelfClosing = text[i] == '/';
            i += h.SelfClosing ? 2 : 1;
            break;
        }
        const size_t nameBegin = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>' &&
               text[i] != '/') {
            ++i;
        }
        const std::string name = text.substr(nameBegin, i - nameBegin);
        // Looks ahead for '=' without moving i. If there is none, the skipped spaces belong to the
        // next attribute's gap.
        size_t j = i;
        while (j < text.size() && IsSpace(text[j])) {
            ++j;
        }
        std::string value;
        if (j < text.size() && text[j] == '=') {
            ++j;
            while (j < text.size() && IsSpace(text[j])) {
                ++j;
            }
            if (j >= text.size() || (text[j] != '"' && text[j] != '\'')) {
                return false;  // values are always quoted in XML
            }
            const size_t close = text.find(text[j], j + 1);
            if (close == std::string::npos) {
                return false;
            }
            value = text.substr(j + 1, close - j - 1);
            i = close + 1;
        }
        // A stray '/' gives an empty name and moves nothing forward, so stopping here also keeps
        // the loop from running forever.
        if (name.empty()) {
            return false;
        }
        if (name == "width" || name == "height") {
            const std::optional<float> pixels = ParseLength(value);
            // The flag stays set once either size fails to parse, even if the other one is
            // absolute.
            h._relativeSize = h._relativeSize || !pixels;
            (name == "width" ? h._width : h._height) = pixels.value_or(0.0f);
        } else if (name == "viewBox") {
            h.ViewBox = ParseViewBox(value);
        } else if (name != "preserveAspectRatio") {
            // Copied verbatim, quotes included: <svg id="a" width="24"> leaves <svg id="a" as the
            // root tag, with no closing bracket.
            tag.append(text, gap, i - gap);
        }
    }
    h.RootTag = std::move(tag);
    if (!h.SelfClosing) {
        // The last end tag is taken, so nested svg elements stay whole inside the content.
        // Requiring it to lie at or after i keeps the length from underflowing; without an end tag
        // the content is empty and the read still succeeds.
        const size_t end = text.rfind("</svg>");
        h.Content = end != std::string::npos && end >= i ? text.substr(i, end - i) : "";
    }
    out = std::move(h);
    return true;
}

std::optional<Vector2> SvgHeader::NativeSize() const {
    if (_relativeSize) {
        return std::nullopt;
    }
    // Zero and negative sizes count as missing too. A width of "30pt" with view box "0 0 24 24"
    // gives 40 by 24, and fractions round up, so 24.2 becomes 25.
    const float width = _width > 0.0f ? _width : ViewBox.width;
    const float height = _height > 0.0f ? _height : ViewBox.height;
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return std::nullopt;
    }
    return Vector2{std::ceil(width), std::ceil(height)};
}

}  // namespace Engine
