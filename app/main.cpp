// The `lugora` program: options, data folder, content, then the scene's frame loop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneDump.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "lugora: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Main::CommandLine options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        return Fail(error);
    }
    if (!options.DataDir.empty() ? !Engine::DataDir::Set(options.DataDir, error)
                                 : !Engine::DataDir::Set(Engine::DataDir::Path(), error)) {
        return Fail(error);
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options.ContentDir, ec)) {
        return Fail("content folder \"" + options.ContentDir + "\" does not exist");
    }
    Engine::Content::SetRoot(options.ContentDir);
    Engine::Log::SetFile(Engine::DataDir::File("log.txt"));
    Engine::Prefs::UseFile(Engine::DataDir::File("prefs.json"));
    if (options.ScreenWidth > 0) {
        Engine::Screen::SetSize(options.ScreenWidth, options.ScreenHeight);
    }

    Engine::InputScript script;
    if (!options.InputFile.empty()) {
        if (!script.LoadFile(options.InputFile, error)) {
            return Fail(error);
        }
        script.Attach();
    }

    if (!Engine::SceneLoader::LoadScene("scenes/Game.json", error)) {
        return Fail(error);
    }

    if (!options.Headless) {
        return Fail("no window backend in this build; run with --headless");
    }
    const double seconds = options.Seconds.value_or(10.0);
    Engine::FrameLoop::RunFor(seconds);

    Engine::Prefs::Save();
    if (!options.DumpFile.empty() && !Engine::SceneDump::Write(options.DumpFile, error)) {
        return Fail(error);
    }
    Engine::Scene::Active().Clear();
    return 0;
}
