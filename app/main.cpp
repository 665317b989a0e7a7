// The `lugora` program: options, data folder, content, then the scene's frame loop, in a
// window or headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/backend/sdl/DesktopLoop.h"
#include "platform/backend/sdl/Window.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneDump.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Time.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/net/Http.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Browser.h"
#include "platform/services/applovin/MaxOverlay.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "sdk/utils/BackgroundWork.h"

namespace {

constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;
constexpr double HeadlessSeconds = 10.0;

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "lugora: %s\n", message.c_str());
    return code;
}

// Headless: frames on the fixed clock as fast as they go. A screenshot at a game time keeps
// the run going until that frame has been drawn.
void RunHeadless(const Main::CommandLine& options) {
    // The bot's run ends when its levels are done or play has stalled.
    double seconds = options.Seconds.value_or(
        options.Autoplay > 0 ? std::numeric_limits<double>::infinity() : HeadlessSeconds);
    if (options.ScreenshotAt) {
        seconds =
            options.Seconds ? std::max(seconds, *options.ScreenshotAt) : *options.ScreenshotAt;
    }
    // Headless frames run as fast as they can, but a download takes real time, and so does the
    // reading of what it brought: while either is in flight a frame lasts at least its 1/60 s,
    // so a run's game time gives them at least as long as they would have on a device.
    auto frameStart = std::chrono::steady_clock::now();
    while (Engine::Time::GameTimeDouble() + 1e-9 < seconds &&
           !Engine::Application::QuitRequested()) {
        if (Engine::Http::Pending() > 0 || corvel::Utils::BackgroundWork::Pending() > 0) {
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        frameStart = std::chrono::steady_clock::now();
        Engine::FrameLoop::RunFrame();
    }
    while (!Engine::Application::QuitRequested() && Engine::RenderSystem::CapturePending()) {
        Engine::FrameLoop::RunFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Main::CommandLine options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        return Fail(error);
    }
    if (options.ShowHelp) {
        std::fputs(Main::CommandLine::Help().c_str(), stdout);
        return 0;
    }
    if (!options.Headless && !Engine::Window::DisplayFound()) {
        return Fail(
            "no display was found; run without a window with --headless, for example: lugora "
            "--headless --seconds 10 --screenshot shot.png");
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
    if (!options.Language.empty()) {
        Engine::SystemLanguage language;
        Engine::Device::ParseLanguage(options.Language, language);
        Engine::Device::SetLanguageOverride(language);
    }
    if (!corvel::CorvelSettings::Load(error) ||
        !corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error)) {
        return Fail(error);
    }
    if (!options.CdnUrl.empty()) {
        corvel::CorvelSettings::SetCdnHost(options.CdnUrl);
    }
    // The ad service's answers, so that each consent and pacing branch can be started at will.
    if (!options.ConsentRegion.empty()) {
        Engine::Max::MaxSettings::ParseConsentDialogState(
            options.ConsentRegion, Engine::Max::MaxSdk::Config().ConsentDialogState);
    }
    if (options.AdFrequency) {
        Engine::Max::MaxSdk::Config().Variables["ad_frequency"] = *options.AdFrequency;
    }

    // The screen: the window's size, or the pretended size headless.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::OffscreenTarget> offscreen;
    std::unique_ptr<Engine::Renderer> renderer;
    if (options.Headless) {
        if (options.ScreenWidth > 0) {
            Engine::Screen::SetSize(options.ScreenWidth, options.ScreenHeight);
        }
        // Headless drawing is only needed for a screenshot.
        if (!options.ScreenshotFile.empty()) {
            offscreen = Engine::OffscreenTarget::Create(Engine::Screen::Width(),
                                                        Engine::Screen::Height(), error);
            if (!offscreen) {
                return Fail(error, 1);
            }
            renderer =
                std::make_unique<Engine::Renderer>(offscreen->Renderer(), offscreen->Surface());
        }
    } else {
        window = Engine::Window::Open(
            "Lugora", options.ScreenWidth > 0 ? options.ScreenWidth : WindowWidth,
            options.ScreenHeight > 0 ? options.ScreenHeight : WindowHeight, error);
        if (!window) {
            return Fail(error + " (run with --headless where there is no display)", 1);
        }
        renderer = std::make_unique<Engine::Renderer>(window->Renderer());
        // Headless runs keep the record of opened addresses; a window has a desktop to open them.
        Engine::Services::Browser::SetTarget(Engine::Services::Browser::Target::SystemBrowser);
    }
    Engine::RenderSystem::Install();
    Engine::RenderSystem::Attach(renderer.get(), !options.Headless);
    if (options.ScreenshotAt) {
        Engine::RenderSystem::CaptureAt(options.ScreenshotFile, *options.ScreenshotAt);
    }

    // Sounds are tracked headless too (dumps list them); only a window opens a device.
    Engine::AudioPlayback::Install();
    if (!options.Headless) {
        Engine::AudioPlayback::OpenDevice();
    }
    Engine::Max::MaxOverlay::Install();

    Engine::InputScript script;
    if (!options.InputFile.empty()) {
        if (!script.LoadFile(options.InputFile, error)) {
            return Fail(error);
        }
        script.Attach();
    }
    Main::AutoPlayer bot(options.Autoplay);
    if (options.Autoplay > 0) {
        bot.Attach();
    }

    if (!Main::CheckContent(error) || !Engine::SceneLoader::LoadScene("scenes/Game.json", error)) {
        return Fail(error);
    }

    if (!options.StatsFile.empty()) {
        Engine::FrameStats::Start();
    }
    if (options.Headless) {
        RunHeadless(options);
    } else {
        Engine::DesktopLoop::Run(*window, options.Seconds);
    }

    int status = 0;
    if (!options.ScreenshotFile.empty() && !options.ScreenshotAt &&
        !Engine::RenderSystem::CaptureNow(options.ScreenshotFile, error)) {
        status = Fail(error, 1);
    } else if (options.ScreenshotAt && !Engine::RenderSystem::CaptureWritten()) {
        status = Fail("the screenshot " + options.ScreenshotFile + " was not written", 1);
    } else if (options.Autoplay > 0 && !bot.Succeeded()) {
        status = Fail("autoplay finished " + std::to_string(bot.FinishedLevels()) + " of " +
                          std::to_string(options.Autoplay) + " levels",
                      1);
    }
    Engine::Prefs::Save();
    if (!options.DumpFile.empty() && !Engine::SceneDump::Write(options.DumpFile, error)) {
        return Fail(error);
    }
    if (!options.StatsFile.empty() && !Engine::FrameStats::Write(options.StatsFile, error)) {
        return Fail(error);
    }
    Engine::AudioPlayback::CloseDevice();
    Engine::Scene::Active().Clear();
    Engine::RenderSystem::Attach(nullptr);
    return status;
}
