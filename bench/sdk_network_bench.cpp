// The cost to the game's frames of the SDK's start-up against a web host that misbehaves
// (every fault of tests/platform/net/FaultyHost.h) and against one that serves the largest
// downloads the SDK takes: each scenario runs the headless loop until start-up has finished
// and reports its most expensive frame against a 50 ms ceiling. Downloads and picture
// decoding run off the main loop, so no fault may show in the frames.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "tests/platform/net/FaultyHost.h"

namespace {

using Clock = std::chrono::steady_clock;
using corvel::Corvel;
using corvel::CorvelSettings;

constexpr double FrameCeilingMs = 50.0;
constexpr const char* AppKey = "0123456789abcdef0123456789abcdef";

std::string Document(const std::string& appId, const std::string& content = "[]",
                     const std::string& meta = "[]") {
    return R"({"app_id": ")" + appId +
           R"(", "config_ts": "1", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "4", "networks": [)" +
           R"({"network_id": "1", "type_id": "1", "network_iid": "applovin_maxsdk", )" +
           R"("type_iid": "interstitial", "weight": "1"}], "content": )" + content +
           R"(, "meta": )" + meta + "}";
}

std::string Entry(const std::string& name, const std::string& type, const std::string& file) {
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "file": ")" + file +
           R"(", "filets": "1", "metats": "1", "limit": "3", "url": "https://lugora.example.com"})";
}

// The largest picture the SDK decodes, as PNG bytes.
std::string LargestStill() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 4096, 4096, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 200, 255));
    const auto file = std::filesystem::temp_directory_path() /
                      ("lugora-bench-still-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return bytes;
}

// A fresh headless engine and SDK on a data folder of their own, as a new launch has.
void FreshLaunch() {
    Corvel::ResetState();
    Engine::Max::MaxSdk::Reset();
    Engine::Log::SetEcho(false);
    Engine::Scene::Active().Clear();
    Engine::Time::Reset();
    Engine::Prefs::UseMemory();
    std::string error;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("lugora-bench-sdk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    Engine::DataDir::Set(dataDir.string(), error);
    Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    CorvelSettings::Load(error);
    corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error);
}

// Runs frames, as the headless program does, until start-up has finished and the content
// is in; the most expensive frame in milliseconds.
double WorstFrameUntilStarted() {
    std::optional<bool> started;
    bool contentIn = false;
    Corvel::OnInitializationCompleted.Add([&](bool ok) { started = ok; });
    Corvel::OnCrossPromoReady.Add([&] { contentIn = true; });
    double worst = 0.0;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while ((!started || (*started && !contentIn)) && Clock::now() < until) {
        const auto start = Clock::now();
        Engine::FrameLoop::RunFrame();
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Corvel::OnInitializationCompleted.Reset();
    Corvel::OnCrossPromoReady.Reset();
    return worst;
}

void Report(benchmark::State& state, double worstMs) {
    state.SetIterationTime(worstMs / 1000.0);
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["over_ceiling"] = worstMs > FrameCeilingMs ? 1 : 0;
}

// Start-up against one fault, with a good backup from an earlier launch.
void FaultyStartUp(benchmark::State& state, const std::string& fault) {
    Testing::TestServer server;
    Testing::FaultyHost host(server, Document("local file"));
    const auto saved = Engine::Http::Timeouts();
    Engine::Http::SetTimeouts(
        {1000, Testing::FaultyHost::ShortStallMs, Testing::FaultyHost::ShortTotalMs});
    for (auto _ : state) {
        FreshLaunch();
        Engine::Prefs::SetString(CorvelSettings::ConfigPrefsKey, Document("backup"));
        Corvel::Initialize(host.Url(fault, Document("fresh")), true);
        Report(state, WorstFrameUntilStarted());
    }
    Engine::Http::SetTimeouts(saved);
}

// Start-up on the largest downloads taken: a configuration just under its limit and, as
// promotional content, a still of the largest size decoded and a file just under its limit.
void LargestDownloads(benchmark::State& state) {
    Testing::TestServer server;
    std::string meta = "[";
    for (int i = 0; meta.size() < (CorvelSettings::DefaultMaxConfigBytes * 3) / 4; ++i) {
        meta.append(i ? ", " : "").append(R"({"key": "key_)").append(std::to_string(i));
        meta.append(R"(", "value": ")").append(std::to_string(i)).append("\"}");
    }
    meta += "]";
    // Appended in place: joining with + makes the release optimizer warn about an overlap.
    std::string content = "[";
    content += Entry("crosspromo_x", "video", "promo/x.mp4");
    content += ", ";
    content += Entry("crosspromostatic_x", "image", "promo/still.png");
    content += ", ";
    content += Entry("banner", "image", "promo/banner.png");
    content += "]";
    std::string configPath = "/";
    configPath += AppKey;
    configPath += "/config.json";
    server.Serve(configPath, Document("large", content, meta));
    server.Serve("/promo/still.png", LargestStill(), 200, 0, "image/png");
    server.Serve("/promo/banner.png", std::string(CorvelSettings::DefaultMaxAssetBytes - 1, 'b'),
                 200, 0, "image/png");
    for (auto _ : state) {
        FreshLaunch();
        CorvelSettings::SetCdnHost(server.Root());
        Corvel::Initialize(AppKey, false);
        Report(state, WorstFrameUntilStarted());
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::string& fault : Testing::FaultyHost::Faults()) {
        benchmark::RegisterBenchmark(("SdkStartUp/" + fault).c_str(), FaultyStartUp, fault)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SdkStartUp/largest_downloads", LargestDownloads)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
