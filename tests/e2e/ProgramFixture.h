// A test that runs the built `lugora` program headless with a fresh data folder of its own,
// and reads what the program left behind: the dump, the log, the analytics record, the prefs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SDL_Surface;

#include "tests/e2e/Process.h"

namespace E2e {

using Json = nlohmann::json;

inline const std::string LugoraProgram = LUGORA_BINARY_DIR "/app/lugora";
inline const std::string CdnServerProgram = LUGORA_BINARY_DIR "/tools/cdn_server/lugora_cdn_server";
inline const std::filesystem::path ShippedContent = LUGORA_SOURCE_DIR "/content";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Removes the test's folder, or keeps it (and says where) when the test failed.
    void TearDown() override;

    // This test's own folder; the program's data folder is DataDir() inside it.
    const std::filesystem::path& Work() const { return _work; }
    std::filesystem::path DataDir() const { return _work / "data"; }

    // `lugora --headless --content <shipped content> --data-dir <DataDir()> args...`
    ProcessResult RunGame(const std::vector<std::string>& args) const;
    // The same, killed after `timeout` instead of the usual two minutes (long bot runs).
    ProcessResult RunGame(const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout) const;
    // `lugora args...`, nothing added.
    static ProcessResult RunLugora(const std::vector<std::string>& args);

private:
    std::filesystem::path _work;
};

// The parsed file; null when it is missing or not JSON.
Json ReadJson(const std::filesystem::path& file);
// One JSON value per non-empty line; a line that does not parse is null.
std::vector<Json> ReadJsonLines(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);

// The dump's objects that carry a component of this type, in dump order.
std::vector<const Json*> ObjectsWith(const Json& dump, const std::string& componentType);
// The object's component of this type; null when it has none.
const Json* ComponentOf(const Json& object, const std::string& componentType);

// The shipped level record with this global index (null when there is none).
Json ShippedLevel(int levelIndex);

// --input lines that pack every item of a level (one whose bag is not turned) from where it
// starts to its place in the solution (its hint, in the bag's space), beginning at `t`, which
// is left at the time after the last drop.
std::string PackingScript(const Json& level, double& t);

// How many colours a screenshot holds, sampled every fourth pixel: a drawn screen has hundreds,
// a blank frame a handful.
size_t DistinctColours(SDL_Surface* image);

}  // namespace E2e
