// Reading and writing the content files the outline tool maintains (templates and records),
// keeping their key order and laying them out for people to read and diff.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Tools::Outline {

using OrderedJson = nlohmann::ordered_json;

// The shortest decimal that reads back as exactly this float, so stored values survive the
// round trip into the game's single-precision fields unchanged.
OrderedJson FloatJson(float value);
OrderedJson PointsJson(const std::vector<Engine::Vector2>& points);
// False when `json` is not an array of [x, y] number pairs.
bool PointsFromJson(const OrderedJson& json, std::vector<Engine::Vector2>& points);

// Objects and arrays that fit in a line stay on one line, longer ones get one member a line.
std::string FormatJson(const OrderedJson& json);

// Content paths are relative to the content folder set with Engine::Content::SetRoot. Reading
// gives null, with an error logged, when the file is missing or does not parse.
OrderedJson ReadContentJson(const std::string& contentPath);
// Creates the folders on the way and replaces the file atomically.
bool WriteContentJson(const std::string& contentPath, const OrderedJson& json);

// The first component of this type in an object's "components", or null.
OrderedJson* FindComponent(OrderedJson& object, const std::string& type);
// The existing component of this type, or a new one appended to "components".
OrderedJson& EnsureComponent(OrderedJson& object, const std::string& type);

// A reference to a component of an object in the same file.
OrderedJson ComponentRef(const std::string& objectPath, const std::string& component);

}  // namespace Tools::Outline
