// The shipped game scene launched as the program does, with the ad service stand-in told what
// to report about the player's consent region and its "ad_frequency" variable, and helpers
// that run until the ad service has started and read back what the game did.
#pragma once

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "menu/gdpr/GDPRView.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/DataDir.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class LaunchFixture : public EngineFixture {
protected:
    using ConsentDialogState = Engine::Max::ConsentDialogState;

    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(corvel::CorvelSettings::Load(error)) << error;
        ASSERT_TRUE(
            corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error))
            << error;
    }

    // A new launch inside one test: a clean engine and services, an empty log capture.
    void Relaunch() {
        Engine::Scene::Active().Clear();
        SetUp();
        log.Clear();
    }

    static Engine::Max::MaxSettings& AdService() { return Engine::Max::MaxSdk::Config(); }

    // A player who has played before: the home screen opens.
    static void SeedReturningPlayer() { Engine::Prefs::SetInt(Main::Game::FirstBootKey, 1); }

    // Loads the scene and runs until the ad service has reported its start and the game has
    // answered it ("GDPR Country" or "No GDPR Country").
    void LaunchUntilAdServiceStarted(ConsentDialogState region,
                                     std::optional<std::string> adFrequency = std::nullopt) {
        AdService().ConsentDialogState = region;
        if (adFrequency) {
            AdService().Variables["ad_frequency"] = *adFrequency;
        } else {
            AdService().Variables.erase("ad_frequency");
        }
        std::string error;
        ASSERT_TRUE(Engine::SceneLoader::LoadScene("scenes/Game.json", error)) << error;
        AwaitRegionAnswer();
        ASSERT_TRUE(RegionAnswered()) << "the ad service never reported its start";
    }

    // The configuration arrives from a worker thread in wall-clock time while headless frames
    // run as fast as they go: on a busy machine the frames wait a little for it, so that game
    // time does not run far ahead of the start-up.
    void AwaitRegionAnswer() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int frame = 0; !RegionAnswered() && std::chrono::steady_clock::now() < deadline;
             ++frame) {
            Engine::FrameLoop::RunFrame();
            if (frame >= 120) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    bool RegionAnswered() const {
        return log.Contains("GDPR Country") || log.Contains("No GDPR Country");
    }

    static Main::Game& Root() { return static_cast<Main::Game&>(*Main::Game::Instance); }
    static Main::GDPR::GDPRView& View() { return *Root().GdprView(); }
    static bool ViewOpen() { return View().GetGameObject()->ActiveSelf(); }

    static void RunSeconds(double seconds) {
        Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + seconds);
    }

    // The lines of a JSON-lines file of the data folder, parsed.
    static std::vector<Engine::Json> DataLines(const std::string& name) {
        std::vector<Engine::Json> lines;
        std::ifstream in(Engine::DataDir::File(name));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(Engine::Json::parse(line));
        }
        return lines;
    }

    Engine::LogCapture log;
};

}  // namespace Testing
