// The scene as JSON, for `--dump` and tests: every object that is not hidden, with its
// placement and every registered field of its components, plus sections that higher
// layers add (the visible canvases, for example).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Fields.h"

namespace Engine {

class SceneDump {
public:
    static Json Build();
    static bool Write(const std::string& file, std::string& error);
    // Adds a top-level key computed at dump time.
    static void AddSection(const std::string& key, std::function<Json()> section);
};

}  // namespace Engine
