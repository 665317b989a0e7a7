/*
 * Works out a level record's content path and reads a world plan from JSON, turning an unreadable
 * file, bad syntax or a bad field into an error text and false.
 */
#include "tools/levels/LevelPlan.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Tools::Levels {

std::string LevelPlan::RecordPath() const {
    if (!File.empty()) {
        return File;
    }
    char name[48];
    // Pads to two digits: level 7 gives Levels/Level_07.json, level 123 gives
    // Levels/Level_123.json.
    std::snprintf(name, sizeof name, "Levels/Level_%02d.json", LevelIndex);
    return name;
}

bool WorldPlan::Load(const std::string& filePath, WorldPlan& out, std::string& error) {
    std::ifstream in(filePath);
    if (!in) {
        error = filePath + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parsing neither throws nor rejects comments in the plan; bad syntax comes back as a
    // discarded value.
    Engine::Json json = Engine::Json::parse(text.str(), nullptr, false, true);
    if (json.is_discarded()) {
        error = filePath + ": not valid JSON";
        return false;
    }
    Engine::LoadContext ctx(filePath);
    out = WorldPlan{};
    Engine::FieldTraits<WorldPlan>::Load(json, out, ctx);
    if (ctx.Failed()) {
        error = ctx.Error();
        return false;
    }
    if (out.File.empty()) {
        error = filePath + ": File: expected the content path of the World record";
        return false;
    }
    return true;
}

}  // namespace Tools::Levels
