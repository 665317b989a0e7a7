// Draws the screens as a player sees them, for looking at: loads scene files, shows canvases
// by name, lets their animations settle and writes the frame as PNG.
//   ui_screenshots --screen 1080x1920 --language ru --show MasterCanvas:Home --out home.png
// Options: --content DIR (default: the repository's), --scene PATH (content path, repeatable;
// default scenes/Game.json), --scene-file FILE (a scene outside the content folder,
// repeatable), --show MASTER:CANVAS (repeatable, in order), --seconds S (after the last show).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "localization/LocalizationSystem.h"
#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Time.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "ui/UIMasterCanvas.h"

namespace {

// Reports on stderr and hands back 2, so that main can return the call itself.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ui_screenshots: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string content = LUGORA_SOURCE_DIR "/content";
    std::vector<std::string> scenes;
    std::vector<std::string> sceneFiles;
    std::vector<std::string> shows;
    std::string out = "screen.png";
    int width = 1080;
    int height = 1920;
    double seconds = 2.0;
    // Options are read in pairs, so an odd count means that one lacks its value.
    if (args.size() % 2 != 0) {
        return Fail("every option takes a value");
    }
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        if (option == "--content") {
            content = value;
        } else if (option == "--scene") {
            scenes.push_back(value);
        } else if (option == "--scene-file") {
            sceneFiles.push_back(value);
        } else if (option == "--show") {
            shows.push_back(value);
        } else if (option == "--out") {
            out = value;
        } else if (option == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(value.c_str(), &end);
            // Refuses text without a number, anything left over after it ("2s") and negative
            // values.
            if (end == value.c_str() || *end != '\0' || seconds < 0.0) {
                return Fail("--seconds expects a number of seconds");
            }
        } else if (option == "--screen") {
            if (std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2) {
                return Fail("--screen expects WIDTHxHEIGHT");
            }
        } else if (option == "--language") {
            Engine::SystemLanguage language;
            if (!Engine::Device::ParseLanguage(value, language)) {
                return Fail("unknown language \"" + value + "\"");
            }
            // Set while the options are read, ahead of LocalizationSystem::Initialize below, which
            // then starts with the chosen language in place.
            Engine::Device::SetLanguageOverride(language);
        } else {
            return Fail("unknown option \"" + option + "\"");
        }
    }
    if (scenes.empty() && sceneFiles.empty()) {
        scenes.push_back("scenes/Game.json");
    }

    Engine::Content::SetRoot(content);
    Engine::Prefs::UseMemory();
    // The screen size and the target's must agree, or the layout would be made for another frame
    // than the one captured.
    Engine::Screen::SetSize(width, height);
    std::string error;
    auto target = Engine::OffscreenTarget::Create(width, height, error);
    if (!target) {
        return Fail(error);
    }
    // Declared after the target it draws to, so it is destroyed before it.
    Engine::Renderer renderer(target->Renderer());
    Engine::RenderSystem::Install();
    Engine::RenderSystem::Attach(&renderer, false);
    Localization::LocalizationSystem::Initialize();

    for (const auto& scene : scenes) {
        if (!Engine::SceneLoader::LoadScene(scene, error)) {
            return Fail(error);
        }
    }
    for (const auto& file : sceneFiles) {
        std::ifstream stream(file);
        // With exceptions turned off, a parse failure gives a discarded value. A file that can't
        // be opened ends up the same way, as it reads as empty input; the loader has set no error
        // then, hence the "not JSON" text.
        Engine::Json json = Engine::Json::parse(stream, nullptr, false);
        if (json.is_discarded() || !Engine::SceneLoader::LoadSceneJson(json, file, error)) {
            return Fail(file + ": " + (error.empty() ? "not JSON" : error));
        }
    }
    Engine::FrameLoop::RunFrame();
    for (const auto& show : shows) {
        // "MasterCanvas:Home" names the object MasterCanvas and its canvas Home. Without a colon
        // the whole text is looked up as an object, but the check below fails before colon + 1 is
        // used.
        const auto colon = show.find(':');
        Engine::GameObject* object = Engine::Scene::Active().Find(show.substr(0, colon));
        auto* master = object ? object->GetComponent<Gameplay::UI::UIMasterCanvas>() : nullptr;
        if (!master || colon == std::string::npos) {
            return Fail("no master canvas for \"" + show + "\"");
        }
        master->Show(show.substr(colon + 1));
        // Gives each show a frame of its own before the next one is asked for.
        Engine::FrameLoop::RunFrame();
    }
    // Read after the last show, so the frames run above don't use up the seconds asked for.
    const double until = Engine::Time::GameTimeDouble() + seconds;
    Engine::FrameLoop::RunFor(until);
    if (!Engine::RenderSystem::CaptureNow(out, error)) {
        return Fail(error);
    }
    // The render system was given the address of a local renderer, so the scene is cleared and the
    // renderer detached while it still exists.
    Engine::Scene::Active().Clear();
    Engine::RenderSystem::Attach(nullptr);
    return 0;
}
