// Every owner of process-wide state registers its reset, and ResetAll() brings each back to
// what a launch has. The table names every registered owner: a new one that is not in it fails
// the first test, so no fixture can go on without resetting it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameRoot.h"
#include "gameplay/levels/TemplateOutline.h"
#include "localization/LocalizationSystem.h"
#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/FrameStats.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/Time.h"
#include "platform/media/Font.h"
#include "platform/media/Sprite.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioPlayback.h"
#include "platform/services/Application.h"
#include "platform/services/AppsFlyerSdk.h"
#include "platform/services/FacebookSdk.h"
#include "platform/services/GamesService.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/ads/CorvelAdsManager.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "sdk/config/ConfigurationDownloader.h"
#include "sdk/content/LocalContent.h"
#include "sdk/nativemessages/NativeMessagesEvents.h"
#include "sdk/utils/BackgroundWork.h"
#include "services/analytics/AnalyticsController.h"

namespace {

using namespace Engine;

// Shipped assets in the source tree, for the rows that need a real sprite, font, sound or settings
// file.
const std::string RepoContent = LUGORA_SOURCE_DIR "/content";

// One row of the table. The second test calls AtDefault twice on a row, expecting false after Set
// and true after the reset, so it must be repeatable and must read the live state. Where it joins
// several conditions, one changed part is enough for false, but all of them must be back for true.
struct Owner {
    // Must equal the name the owner registers under, as the first test compares the two as text.
    std::string Name;
    std::function<void()> Set;        // leaves the owner away from its launch state
    std::function<bool()> AtDefault;  // reads it back
};

// A content folder of the test's own with one record and one template; both are read once,
// cached and then deleted, so only a cleared cache fails to find them.
std::filesystem::path OwnContent() {
    // The process id and test name keep this folder apart from those of the other test here and of
    // test processes running at the same time.
    auto dir = std::filesystem::path(::testing::TempDir()) /
               ("process-state-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Process ids get reused, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Localization");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "Localization/en.json")
        << R"({"type": "LocalizationData", "Language": "English", "Elements": []})";
    std::ofstream(dir / "Outlined.json")
        << R"({"name": "Outlined", "components": [{"type": "PolygonCollider2D",
              "Points": [[0, 0], [1, 0], [0, 1]]}]})";
    return dir;
}

// Building the table runs none of its setters, so the first test can use it for the names alone.
// The rows outlive this call and its parameter, which is why they capture the folder by copy.
std::vector<Owner> Owners(const std::filesystem::path& own) {
    // Static, so that a row's two functions share the id without capturing it, and still can after
    // this function has returned.
    static std::uint64_t spriteId = 0, fontId = 0, clipId = 0;
    // A loaded asset's id is never reused: a reload after a cleared cache has another.
    auto sprite = [] {
        // Set at each load because other rows leave the root elsewhere. Set and AtDefault then ask
        // for the same file, and the state of the cache alone decides whether the id differs.
        Content::SetRoot(RepoContent);
        return Sprite::Load("Sprites/Items/beach_ball.svg").Id();
    };
    auto font = [] {
        Content::SetRoot(RepoContent);
        return Font::Load("Fonts/NotoSans-Bold.ttf").Id();
    };
    auto clip = [] {
        Content::SetRoot(RepoContent);
        return AudioClip::Load("Sounds/ui_click.wav").Id();
    };
    const TemplateRef outlined{"Outlined.json"};
    return {
        {"Engine.DataDir",
         [own] {
             // The error text is dropped: if this fails, the path stays as it was and the first
             // pass of checks reports the row.
             std::string error;
             DataDir::Set((own / "data").string(), error);
         },
         [own] { return DataDir::Path() != (own / "data").string(); }},
        // No device here speaks Icelandic unless told to.
        {"Engine.Device", [] { Device::SetLanguageOverride(SystemLanguage::Icelandic); },
         [] { return Device::Language() != SystemLanguage::Icelandic; }},
        {"Engine.FrameStats",
         [] {
             // Recording starts before the frame runs, so that the frame can be counted as well as
             // the flag being set.
             FrameStats::Start();
             FrameLoop::RunFrame();
         },
         [] { return !FrameStats::Recording() && FrameStats::Summary().Frames == 0; }},
        {"Engine.Input",
         [] {
             Input::QueuePointerDown({1, 2});
             Input::SetMultiTouchEnabled(false);
             Screen::SetSize(10, 20);
         },
         [] {
             // Applying the queue exposes a press that the reset left in it. In the pass before
             // the reset this also turns the queued press into a held pointer, so the reset has to
             // release the pointer and not just empty the queue.
             Input::ApplyQueuedEvents();
             return !Input::PointerDown() && Input::MultiTouchEnabled() &&
                    Screen::Width() == Screen::DefaultWidth &&
                    Screen::Height() == Screen::DefaultHeight;
         }},
        {"Engine.Log", [own] { Log::SetFile((own / "log.txt").string()); },
         [] { return Log::File().empty(); }},
        {"Engine.Prefs", [] { Prefs::SetInt("k", 1); }, [] { return !Prefs::HasKey("k"); }},
        {"Engine.Random", [] { Random::InitState(7); },
         [] {
             // The state itself is compared, not a drawn number: a draw would advance the
             // generator, and this check runs twice.
             const Random::State s = Random::GetState();
             return s.s0 == 123456789u && s.s1 == 362436069u;
         }},
        {"Engine.Scene", [] { GameObject::Create("left over"); },
         [] { return Scene::Active().Roots().empty(); }},
        {"Engine.SceneLoader",
         [own] {
             Content::SetRoot(own);
             std::string error;
             // Called to fill the cache; the result is not needed.
             SceneLoader::TemplateJson("Outlined.json", error);
         },
         [] {
             std::string error;
             // Before the reset the cache still answers although the file has been deleted. Null
             // afterwards means that the cache was emptied and a fresh read found nothing.
             return SceneLoader::TemplateJson("Outlined.json", error) == nullptr;
         }},
        {"Engine.Time",
         [] {
             // A frame moves the frame count and the game time, but the target rate has to be
             // changed separately.
             FrameLoop::RunFrame();
             Time::SetTargetFrameRate(30);
         },
         [] {
             return Time::FrameCount() == 0 && Time::GameTimeDouble() == 0.0 &&
                    Time::TargetFrameRate() == Time::DefaultTargetFrameRate;
         }},
        {"Levels.TemplateOutline",
         [own, outlined] {
             Content::SetRoot(own);
             Gameplay::Levels::TemplateOutline::Of(outlined);
         },
         [own, outlined] {
             Content::SetRoot(own);
             // The triangle in the template gives a non-empty outline while cached, so an empty
             // one means it was looked up again and the file was gone.
             const bool cleared = Gameplay::Levels::TemplateOutline::Of(outlined).empty();
             // Undoes this check's own move, leaving the root at its launch value. Before the
             // reset, the asset checks further down move it on to the source tree, so the
             // Engine.Content row still finds it changed.
             Content::SetRoot("content");
             return cleared;
         }},
        {"Main.GameRoot", [] { Main::GameRoot::InGDPRCountry = false; },
         [] { return Main::GameRoot::InGDPRCountry; }},
        {"Localization.LocalizationSystem",
         [own] {
             Content::SetRoot(own);
             Localization::LocalizationSystem::Initialize();
             // An extra handler that does nothing, there to be counted by the check.
             Localization::LocalizationSystem::OnLanguageChanged.Add([] {});
         },
         [] {
             // One handler belongs to the launch state, so the setter's makes two. The reset must
             // drop the added one and keep or restore the first; a count of zero would fail too.
             // The SDK rows that count handlers follow the same rule.
             return Localization::LocalizationSystem::Current() == nullptr &&
                    Localization::LocalizationSystem::OnLanguageChanged.HandlerCount() == 1;
         }},
        {"Media.AudioClip", [clip] { clipId = clip(); }, [clip] { return clip() != clipId; }},
        {"Media.AudioPlayback",
         [] {
             Content::SetRoot(RepoContent);
             AudioPlayback::Play(AudioClip::Load("Sounds/ui_click.wav"), "Master", 1.0f, true,
                                 "test");
         },
         [] { return AudioPlayback::Played().empty() && AudioPlayback::Playing().empty(); }},
        {"Media.Font", [font] { fontId = font(); }, [font] { return font() != fontId; }},
        {"Media.Sprite", [sprite] { spriteId = sprite(); },
         [sprite] { return sprite() != spriteId; }},
        {"Sdk.AdsNetworkApplovinMaxSdk",
         [] {
             Content::SetRoot(RepoContent);
             std::string error;
             // As with the data folder, a failed load needs no check here: the settings would stay
             // unloaded and the first pass would report it.
             corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error);
         },
         [] {
             return !corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::
                 SettingsLoaded();
         }},
        {"Sdk.BackgroundWork",
         [] { corvel::Utils::BackgroundWork::Run<int>([] { return 1; }, [](int) {}); },
         [] { return corvel::Utils::BackgroundWork::Pending() == 0; }},
        {"Sdk.ConfigurationDownloader",
         [] {
             corvel::Config::ConfigurationDownloader::OnDownloadConfigCompleted.Add([](auto&) {});
         },
         [] {
             return corvel::Config::ConfigurationDownloader::OnDownloadConfigCompleted
                        .HandlerCount() == 1;
         }},
        {"Sdk.Corvel",
         [] {
             // Three unrelated parts of one owner are changed, because a reset could restore some
             // and miss another. A new part of its state is covered once it is added both here and
             // in the check.
             corvel::Corvel::SetMetadataValue("k", "v");
             corvel::Corvel::SetEnableInfoLogs(false);
             corvel::Corvel::OnInitializationCompleted.Add([](bool) {});
         },
         [] {
             return !corvel::Corvel::HasMetadataKey("k") && corvel::Corvel::EnableInfoLogs() &&
                    corvel::Corvel::OnInitializationCompleted.HandlerCount() == 1;
         }},
        {"Sdk.CorvelAdsManager",
         [] {
             // What is mapped does not matter; the check just needs the map to hold something
             // before the reset.
             corvel::Ads::CorvelAdsManager::SetIdForAd(
                 "applovin_maxsdk",
                 corvel::Ads::AdsNetworkType::Of<
                     corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk>());
         },
         [] { return corvel::Ads::CorvelAdsManager::IdMap().empty(); }},
        {"Sdk.LocalContent", [] { corvel::Content::LocalContent::ReadAhead(); },
         [] { return !corvel::Content::LocalContent::ReadAheadWaiting(); }},
        {"Sdk.NativeMessagesEvents",
         [] { NativeMessages::NativeMessagesEvents::OnDialogPopUpButtonPressed.Add([](int) {}); },
         [] {
             return NativeMessages::NativeMessagesEvents::OnDialogPopUpButtonPressed
                        .HandlerCount() == 1;
         }},
        {"Services.AnalyticsController",
         [] { Framework::Analytics::AnalyticsController::Initialize(); },
         [] { return !Framework::Analytics::AnalyticsController::Initialized(); }},
        {"Services.Application", [] { Application::Quit(); },
         [] { return !Application::QuitRequested(); }},
        {"Services.AppsFlyerSdk", [] { Services::AppsFlyerSdk::SetAppId("app"); },
         [] { return Services::AppsFlyerSdk::AppId().empty(); }},
        {"Services.FacebookSdk", [] { Services::FacebookSdk::Config().InitDelaySeconds = 99.0f; },
         [] { return Services::FacebookSdk::Config().InitDelaySeconds != 99.0f; }},
        {"Services.GamesService",
         [] {
             // The same order as in GameCenterAndroid::Login: initialize, then activate.
             Services::GamesService::Initialize();
             Services::GamesService::Activate();
         },
         [] { return !Services::GamesService::IsActive(); }},
        {"Services.Haptics", [] { Haptics::LightImpact(); },
         [] { return Haptics::Count(HapticKind::LightImpact) == 0; }},
        {"Services.LocalNotifications",
         [] {
             Services::LocalNotifications::RegisterNotificationChannel({"id", "name"});
         },
         [] { return Services::LocalNotifications::Channels().empty(); }},
        {"Services.MaxSdk", [] { Max::MaxSdk::SetSdkKey("key"); },
         [] { return Max::MaxSdk::SdkKey().empty(); }},
        {"Services.NativeDialog",
         [] { Services::NativeDialog::ShowSelectDialog("asked", [](bool) {}); },
         [] { return !Services::NativeDialog::IsOpen(); }},
        // Last: the rows above move the root where they need it.
        {"Engine.Content", [] { Content::SetRoot("elsewhere"); },
         [] { return Content::Root() == "content"; }},
    };
}

}  // namespace

TEST(ProcessState, EveryRegisteredOwnerHasARowHere) {
    std::vector<std::string> rows;
    for (const Owner& owner : Owners(OwnContent())) {
        rows.push_back(owner.Name);
    }
    std::vector<std::string> registered = ProcessState::Names();
    // Sorting takes the order of registration out of the comparison. What is left fails in both
    // directions, for an owner without a row and for a row without an owner, and also for a name
    // that appears twice on one side.
    std::sort(rows.begin(), rows.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(rows, registered);
}

TEST(ProcessState, ResetAllBringsEveryOwnerBackToItsLaunchState) {
    // Tests run earlier in the process may have left state behind, so the setters start from a
    // known point.
    ProcessState::ResetAll();
    Log::SetEcho(false);
    const auto own = OwnContent();
    const std::vector<Owner> owners = Owners(own);
    // The setters all run before the first check, so the reset faces every owner changed at once,
    // as after a real run, not one at a time.
    for (const Owner& owner : owners) {
        owner.Set();
    }
    // What the caches hold is gone from the disk: only a cleared cache misses it.
    std::filesystem::remove(own / "Outlined.json");
    std::filesystem::remove(own / "Localization/en.json");
    // Tests the table itself: a setter without effect would let its row succeed after the reset
    // even if the reset did nothing for that owner.
    for (const Owner& owner : owners) {
        EXPECT_FALSE(owner.AtDefault()) << owner.Name << " was not changed by its setter";
    }

    ProcessState::ResetAll();

    // The content root first: the other checks move it where they read.
    std::vector<Owner> checks = owners;
    // The Engine.Content row moves to the front, because a check that sets the root would spoil
    // what it reads. The stable form keeps the other rows in table order, which a plain partition
    // does not promise.
    std::stable_partition(checks.begin(), checks.end(),
                          [](const Owner& owner) { return owner.Name == "Engine.Content"; });
    for (const Owner& owner : checks) {
        EXPECT_TRUE(owner.AtDefault()) << owner.Name << " kept its state";
    }
    // The checks load assets and move the content root themselves, so a last reset keeps their
    // traces from the tests that follow.
    ProcessState::ResetAll();
    Log::SetEcho(true);
}
