/*
 * Gives each test a folder of its own, runs the program as a child process against it, and turns
 * the files left behind into JSON values a test can query. SetUp must run before RunGame, because
 * the data folder passed to the program is derived from the path chosen there. Unreadable input
 * comes back as null or empty values rather than exceptions, so checks fail in the test that reads
 * them. The component lookups return pointers into the caller's parsed document.
 */
#include "tests/e2e/ProgramFixture.h"

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/media/SdlHandles.h"

namespace E2e {
namespace {

// Generous: a run is a few seconds of game time, which headless takes well under a second,
// but sanitizer builds are many times slower.
constexpr std::chrono::seconds RunTimeout(120);

}  // namespace

void ProgramTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterized names
    // The process id keeps concurrent test processes apart; clearing the folder first matters
    // because ids are reused and a failed test leaves its folder behind.
    _work = std::filesystem::temp_directory_path() /
            ("lugora-e2e-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(_work);
    std::filesystem::create_directories(_work);
}

void ProgramTest::TearDown() {
    if (HasFailure()) {
        std::printf("the program's files are kept in %s\n", _work.c_str());
        return;
    }
    // The error_code overload keeps a failed removal from throwing out of a test that has passed.
    std::error_code ec;
    std::filesystem::remove_all(_work, ec);
}

ProcessResult ProgramTest::RunGame(const std::vector<std::string>& args) const {
    return RunGame(args, RunTimeout);
}

ProcessResult ProgramTest::RunGame(const std::vector<std::string>& args,
                                   std::chrono::milliseconds timeout) const {
    std::vector<std::string> all = {"--headless", "--content", ShippedContent.string(),
                                    "--data-dir", DataDir().string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(LugoraProgram, all, timeout);
}

ProcessResult ProgramTest::RunLugora(const std::vector<std::string>& args) {
    return RunProgram(LugoraProgram, args, RunTimeout);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Json ReadJson(const std::filesystem::path& file) {
    // With exceptions turned off, a parse failure yields a discarded value, which is swapped for
    // null so callers have one case to check.
    Json value = Json::parse(ReadText(file), nullptr, false);
    return value.is_discarded() ? Json() : value;
}

std::vector<Json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<Json> values;
    for (const std::string& line : Lines(ReadText(file))) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Json value = Json::parse(line, nullptr, false);
        // A bad line still takes its place as null, so it shows up in the count instead of
        // vanishing.
        values.push_back(value.is_discarded() ? Json() : std::move(value));
    }
    return values;
}

const Json* ComponentOf(const Json& object, const std::string& componentType) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) {
        return nullptr;
    }
    for (const Json& component : object["components"]) {
        if (component.is_object() && component.value("type", "") == componentType) {
            // Points into `object`, so the document must outlive the result; the first match wins.
            return &component;
        }
    }
    return nullptr;
}

std::vector<const Json*> ObjectsWith(const Json& dump, const std::string& componentType) {
    std::vector<const Json*> found;
    if (!dump.is_object() || !dump.contains("objects") || !dump["objects"].is_array()) {
        return found;
    }
    for (const Json& object : dump["objects"]) {
        if (ComponentOf(object, componentType)) {
            found.push_back(&object);
        }
    }
    return found;
}

Json ShippedLevel(int levelIndex) {
    for (const auto& entry : std::filesystem::directory_iterator(ShippedContent / "Levels")) {
        Json record = ReadJson(entry.path());
        // value() throws on a non-object, hence the is_object test first. The -1 default keeps a
        // record without an index from matching level 0.
        if (record.is_object() && record.value("type", "") == "Level" &&
            record.value("LevelIndex", -1) == levelIndex) {
            return record;
        }
    }
    return Json();
}

std::string PackingScript(const Json& level, double& t) {
    const Json& bag = level["BagPosition"];
    std::string script;
    // Captures `t` by reference, so each event is stamped with the time at the moment of the call.
    auto event = [&](const char* kind, double x, double y) {
        script += Json{{"t", t}, {"event", kind}, {"world", {x, y}}}.dump() + "\n";
    };
    for (size_t i = 0; i < level["ItemsToSpawn"].size(); ++i) {
        const Json& start = level["ItemsToSpawn"][i]["Position"];
        const Json& hint = level["Hints"][i]["Position"];
        const double fromX = start[0], fromY = start[1];
        // Hints are relative to the bag: a hint x of 1 with the bag at x 2 gives a drop at x 3.
        const double toX = hint[0].get<double>() + bag[0].get<double>();
        const double toY = hint[1].get<double>() + bag[1].get<double>();
        event("down", fromX, fromY);
        for (int step = 1; step <= 5; ++step) {
            t += 0.05;
            event("move", fromX + (toX - fromX) * step / 5, fromY + (toY - fromY) * step / 5);
        }
        t += 0.05;
        event("up", toX, toY);
        // Each item takes 0.6 s: from t = 1.0, down at 1.0, moves at 1.05 to 1.25, up at 1.3, next
        // item at 1.6.
        t += 0.3;
    }
    return script;
}

size_t DistinctColours(SDL_Surface* image) {
    // Four bytes per pixel let a row be read as Uint32. If the conversion fails, the loop is
    // skipped and the result is 0.
    Engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0));
    std::set<Uint32> colours;
    for (int y = 0; rgba && y < rgba->h; y += 4) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                          y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 4) {
            colours.insert(row[x]);
        }
    }
    return colours.size();
}

}  // namespace E2e
