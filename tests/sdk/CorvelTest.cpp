/*
 * Runs the static Corvel facade from start-up to answers: a test serves a configuration document,
 * stores a backup or does neither, then waits for the start-up outcome and checks the facade, the
 * captured log and the preferences. A download that parses becomes both the live configuration and
 * the stored backup, while one that fails sends start-up to that backup. The facade keeps its
 * state between calls, so a test that launches more than once calls ResetState in between, which
 * leaves the preferences alone. The later tests cover file addresses, the log switches and the
 * consent notice, whose answers are fed in by calling the native message receiver directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/nativemessages/NativeMessagesEvents.h"
#include "sdk/utils/UrlOpener.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using corvel::Corvel;
using corvel::CorvelSettings;

class CorvelFacade : public Testing::SdkFixture {};

// Both entries name network 1 but different types, so the registry must list two types and the
// network a single time.
const std::string Networks =
    R"([{"network_id": "1", "type_id": "1", "network_iid": "applovin_maxsdk", "type_iid": "interstitial", "weight": "1"},
        {"network_id": "1", "type_id": "2", "network_iid": "applovin_maxsdk", "type_iid": "video", "weight": "1"}])";
// Each key exercises one lookup rule: white space around a number, a fraction read as an integer,
// a repeated key, a float, and a string whose outer spaces must survive.
const std::string Meta =
    R"([{"key": "spaced", "value": "7 "}, {"key": "half", "value": "7.5"}, {"key": "dup", "value": "1"},
        {"key": "dup", "value": "2"}, {"key": "ratio", "value": "0.5"}, {"key": "name", "value": " as is "}])";

// Calls made too early must be harmless: lookups hand back the caller's default or an empty value,
// and nothing is logged that could be mistaken for a failure.
TEST_F(CorvelFacade, BeforeStartUpEverythingAnswersWithItsDefaultAndNoLogLine) {
    EXPECT_EQ(5, Corvel::GetMetadataValue("min_level_to_show_ad", 5));
    EXPECT_FALSE(Corvel::HasMetadataKey("min_level_to_show_ad"));
    EXPECT_FALSE(Corvel::GetMetadataValueRaw("min_level_to_show_ad").has_value());
    // A write before start-up is dropped and not queued, so the key is still missing on the next
    // line.
    Corvel::SetMetadataValue("min_level_to_show_ad", "1");
    EXPECT_FALSE(Corvel::HasMetadataKey("min_level_to_show_ad"));
    EXPECT_EQ("", Corvel::AppKey());
    EXPECT_FALSE(Corvel::Initialized());
    EXPECT_TRUE(Corvel::SupportedAdsTypes().empty());
    EXPECT_TRUE(Corvel::SupportedAdsNetworks().empty());
    EXPECT_FALSE(Corvel::IsAdTypeSupported("interstitial"));
    EXPECT_FALSE(Corvel::IsAdNetworkSupported("applovin_maxsdk"));
    EXPECT_EQ(Corvel::SupportedAdsNetwork::Empty(), Corvel::NextAdNetworkForType("interstitial"));
    EXPECT_EQ(Corvel::SupportedAdsNetwork::Empty(), Corvel::NextAdNetworkForType(1));
    EXPECT_FALSE(Corvel::GetSupportedAdsNetworksForType("interstitial").has_value());
    // Reporting a failure for a network that was never registered is accepted silently too.
    Corvel::ReportAdNetworkFail("interstitial", "applovin_maxsdk");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CorvelFacade, SuccessfulStartUpParsesLogsAndBuildsTheRegistry) {
    // The placeholder backup differs from any document served here, so the last check of this test
    // can tell that a successful start has replaced it.
    Engine::Prefs::SetString("_corvel_config_backup", "{}");
    ASSERT_EQ(std::optional<bool>(true),
              StartWith(Document(Networks, Meta, "0123456789abcdef0123456789abcdef")));

    EXPECT_TRUE(Corvel::Initialized());
    EXPECT_TRUE(Corvel::DebugMode());
    EXPECT_EQ("0123456789abcdef0123456789abcdef", Corvel::AppKey());
    // Types come back in document order, each pairing the numeric type_id with its type_iid.
    EXPECT_EQ((std::vector<Corvel::SupportedAdsType>{{1, "interstitial"}, {2, "video"}}),
              Corvel::SupportedAdsTypes());
    EXPECT_EQ((std::vector<Corvel::SupportedAdsNetwork>{{1, "applovin_maxsdk"}}),
              Corvel::SupportedAdsNetworks());
    EXPECT_TRUE(Corvel::IsAdTypeSupported("video"));
    // Type names are matched with regard to case.
    EXPECT_FALSE(Corvel::IsAdTypeSupported("Video"));
    EXPECT_TRUE(Corvel::IsAdNetworkSupported("applovin_maxsdk"));
    // Only one network serves interstitials here, so the choice has a single possible result.
    EXPECT_EQ((Corvel::SupportedAdsNetwork{1, "applovin_maxsdk"}),
              Corvel::NextAdNetworkForType("interstitial"));

    const auto messages = log.Messages();
    // The exact count matters as much as the texts: a successful start writes these four lines in
    // this order, and an extra warning would fail the test.
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(Prefixed("Downloading from: " + server.Url("/config.json")), messages[0]);
    // Position 0 means the message starts with this text. The document is served with its opening
    // brace and app_id on one line, so the line break and four spaces show that the log holds a
    // re-indented form.
    EXPECT_EQ(
        0u, messages[1].find(Prefixed("{\n    \"app_id\": \"0123456789abcdef0123456789abcdef\",")));
    EXPECT_EQ(Prefixed("successfully initialized"), messages[2]);
    EXPECT_EQ(Prefixed("CorvelAdsManagers successfully initialized"), messages[3]);
    EXPECT_NE("{}", Engine::Prefs::GetString("_corvel_config_backup"));
}

// The type of the default argument selects the conversion, so the same stored string can succeed
// for one type and fail for another.
TEST_F(CorvelFacade, MetadataConvertsToTheDefaultsType) {
    ASSERT_EQ(std::optional<bool>(true), StartWith(Document("[]", Meta)));
    EXPECT_EQ(7, Corvel::GetMetadataValue("spaced", 0));
    // The last line is still the one from start-up, which shows that reading "7 " as 7 logged no
    // conversion error.
    EXPECT_TRUE(log.Messages().back() == Prefixed("CorvelAdsManagers successfully initialized"));

    // "7.5" is neither rounded nor cut to 7: an integer read fails as a whole, returns the
    // caller's 3 and logs the offending text.
    EXPECT_EQ(3, Corvel::GetMetadataValue("half", 3));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     Prefixed("GetMetadataValue converting error: \"7.5\" is not a whole number")));
    // The first of two entries with the same key wins, so "dup" gives 1 and not 2.
    EXPECT_EQ(1, Corvel::GetMetadataValue("dup", 0));
    EXPECT_FLOAT_EQ(0.5f, Corvel::GetMetadataValue("ratio", 0.0f));
    // String reads skip the trimming that number reads apply.
    EXPECT_EQ(" as is ", Corvel::GetMetadataValue("name", "default"));
    EXPECT_EQ("default", Corvel::GetMetadataValue("absent", "default"));
    // The raw lookup returns the stored text without converting it, even where an integer read has
    // just failed.
    EXPECT_EQ(std::optional<std::string>("7.5"), Corvel::GetMetadataValueRaw("half"));
}

TEST_F(CorvelFacade, SetMetadataValueChangesMemoryOnly) {
    ASSERT_EQ(std::optional<bool>(true), StartWith(Document("[]", Meta)));
    // Taken after start-up, when the backup already holds the downloaded document, so a later
    // difference could only come from the two writes below.
    const std::string backup = Engine::Prefs::GetString("_corvel_config_backup");

    Corvel::SetMetadataValue("new_key", "12");
    // Two "dup" entries were loaded. The write has to reach the one that lookups find, otherwise
    // the read below would still give 1.
    Corvel::SetMetadataValue("dup", "9");
    EXPECT_TRUE(Corvel::HasMetadataKey("new_key"));
    EXPECT_EQ(12, Corvel::GetMetadataValue("new_key", 0));
    EXPECT_EQ(9, Corvel::GetMetadataValue("dup", 0));
    EXPECT_EQ(backup, Engine::Prefs::GetString("_corvel_config_backup"));
}

TEST_F(CorvelFacade, FailedDownloadLeavesAnEmptyConfiguration) {
    // With a 404 and no backup in the preferences there is nothing to start from, so the outcome
    // is false and not absent.
    server.Serve("/config.json", "", 404);
    Corvel::Initialize(server.Url("/config.json"), true);
    ASSERT_EQ(std::optional<bool>(false), AwaitStartUp());

    EXPECT_FALSE(Corvel::Initialized());
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error,
                     Prefixed("couldn't download any config. default behaviour is enabled.")));
    // A start that ended without a configuration treats writes as the time before start-up does:
    // the value is dropped and reads keep giving the default.
    Corvel::SetMetadataValue("min_level_to_show_ad", "1");
    EXPECT_FALSE(Corvel::HasMetadataKey("min_level_to_show_ad"));
    EXPECT_EQ(5, Corvel::GetMetadataValue("min_level_to_show_ad", 5));
    EXPECT_EQ("", Corvel::AppKey());
    // A failed start must not store an empty document, which a later launch would then take for a
    // backup.
    EXPECT_FALSE(Engine::Prefs::HasKey("_corvel_config_backup"));
}

// A backup that no longer parses (one kept before documents had to parse to become the
// backup) leaves what the parser got as far as.
TEST_F(CorvelFacade, BackupThatDoesNotParseKeepsThePartialConfiguration) {
    // The fault is "adn_ts": "x", which is not a number. The app_id before it has been read by
    // then, while the metadata after it has not, and the checks below rely on that split.
    Engine::Prefs::SetString(
        "_corvel_config_backup",
        R"({"app_id": "partial", "config_ts": "1", "adn_ts": "x", "meta": [{"key": "k", "value": "1"}]})");
    server.Serve("/config.json", "", 404);
    Corvel::Initialize(server.Url("/config.json"), true);
    ASSERT_EQ(std::optional<bool>(false), AwaitStartUp());

    EXPECT_FALSE(Corvel::Initialized());
    EXPECT_EQ("partial", Corvel::AppKey());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             Prefixed("couldn't parse configuration json object!")));
    EXPECT_FALSE(Corvel::HasMetadataKey("k"));
    // Metadata cannot be written either, since parsing stopped before it was set up.
    Corvel::SetMetadataValue("k", "2");
    EXPECT_FALSE(Corvel::HasMetadataKey("k"));
    EXPECT_TRUE(Corvel::SupportedAdsTypes().empty());
}

// The document that once bricked every later launch, offline ones included: it downloads
// and decodes but does not parse.
TEST_F(CorvelFacade, DocumentThatDoesNotParseStartsFromTheBackupAndLeavesItForLaterLaunches) {
    // The first launch stores the good document as the backup that the next two launches depend
    // on.
    ASSERT_EQ(std::optional<bool>(true), StartWith(Document(Networks, Meta, "good")));
    const std::string backup = Engine::Prefs::GetString("_corvel_config_backup");

    // Clears the SDK's memory but not the preferences, which imitates a new launch on the same
    // device.
    Corvel::ResetState();
    log.Clear();
    // "soon" is not a number, so parsing fails after app_id "bad" was read. Seeing "good" below
    // proves that the half-read download was discarded before the backup was parsed.
    ASSERT_EQ(std::optional<bool>(true),
              StartWith(R"({"app_id": "bad", "config_ts": "soon", "adn_ts": "2", "cdn_ts": "3",
                            "meta_ts": "4"})"));
    EXPECT_TRUE(Corvel::Initialized());
    EXPECT_EQ("good", Corvel::AppKey());
    EXPECT_EQ(7, Corvel::GetMetadataValue("spaced", 0));
    EXPECT_TRUE(Corvel::IsAdTypeSupported("video"));
    EXPECT_EQ(backup, Engine::Prefs::GetString("_corvel_config_backup"));
    // The bad document is reported as unparseable and then handled like a failed download, and the
    // start still ends in success.
    for (const char* line :
         {"couldn't parse configuration json object!",
          "Couldn't download config file, trying to reach a backup", "successfully initialized"}) {
        EXPECT_TRUE(log.Contains(Prefixed(line))) << line;
    }
    EXPECT_FALSE(
        log.Contains(Prefixed("couldn't download any config. default behaviour is enabled.")));

    // The third launch has no download at all. It can reach "good" only if the second launch left
    // the backup untouched.
    Corvel::ResetState();
    server.Serve("/config.json", "", 404);
    Corvel::Initialize(server.Url("/config.json"), true);
    ASSERT_EQ(std::optional<bool>(true), AwaitStartUp());
    EXPECT_EQ("good", Corvel::AppKey());
}

TEST_F(CorvelFacade, StartsFromTheContentHostUnderTheKeyOutsideDebugMode) {
    std::vector<std::string> requested;
    // The pattern accepts every path, so a request to a wrong address would be answered and
    // recorded too. Comparing the whole list below therefore proves both the address and that a
    // single request was made.
    server.Server().Get(R"(/(.*))",
                        [&](const httplib::Request& request, httplib::Response& response) {
                            requested.push_back(request.path);
                            response.set_content(Document("[]", "[]"), "application/json");
                        });
    CorvelSettings::SetCdnHost(server.Root());
    // Outside debug mode the first argument is a key and not an address: the SDK builds host, key
    // and config.json into the URL itself.
    Corvel::Initialize("0123456789abcdef0123456789abcdef", false);
    ASSERT_EQ(std::optional<bool>(true), AwaitStartUp());
    EXPECT_FALSE(Corvel::DebugMode());
    EXPECT_EQ((std::vector<std::string>{"/0123456789abcdef0123456789abcdef/config.json"}),
              requested);
}

// Nothing is served and no host is set here, so the start depends on the settings that the fixture
// loads and on the sample configuration they lead to.
TEST_F(CorvelFacade, SampleConfigurationStartsTheSdkThroughTheDefaultFileHost) {
    Corvel::Initialize(CorvelSettings::AppKey(), false);
    ASSERT_EQ(std::optional<bool>(true), AwaitStartUp());
    EXPECT_EQ(CorvelSettings::AppKey(), Corvel::AppKey());
    EXPECT_TRUE(Corvel::IsAdTypeSupported("interstitial"));
    EXPECT_TRUE(Corvel::IsAdNetworkSupported("applovin_maxsdk"));
}

TEST_F(CorvelFacade, FileAddressesUseTheTestHostInDebugModeAndRefuseEscapingPaths) {
    // Before start-up debug mode is off, so the content host applies. The space in the file name
    // is percent-encoded, while the slash between folders stays.
    CorvelSettings::SetCdnHost("https://cdn.example.com/");
    EXPECT_EQ("https://cdn.example.com/promo/a%20b.png",
              Corvel::GetUrlFromFilePath("promo/a b.png"));

    ASSERT_EQ(std::optional<bool>(true), StartWith(Document("[]", "[]")));
    ASSERT_TRUE(Corvel::DebugMode());
    // The content host set above is still in place, but debug mode takes precedence over it.
    EXPECT_EQ("http://127.0.0.1:8765/promo/a.png", Corvel::GetUrlFromFilePath("promo/a.png"));

    // Refused are the empty path, parent and current folder segments, an absolute path, an empty
    // segment, percent-encoded dots, a backslash and a query mark. Each yields an empty address
    // and an error naming the path.
    for (const char* path : {"", "../secret", "promo/../../x", "/etc/passwd", "a//b", "a/%2e%2e/b",
                             "a\\b", "a?b", "./a"}) {
        SCOPED_TRACE(path);
        // Clearing per path makes each one produce its own error line instead of matching an
        // earlier one.
        log.Clear();
        EXPECT_EQ("", Corvel::GetUrlFromFilePath(path));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                                 Prefixed(std::string("invalid content file path: ") + path)));
    }
}

TEST_F(CorvelFacade, LogSwitchesSilenceInformationAndErrorsSeparately) {
    // Set before the start so that the start-up lines are silenced as well; the one entry counted
    // below is then the conversion error for "7.5".
    Corvel::SetEnableInfoLogs(false);
    ASSERT_EQ(std::optional<bool>(true), StartWith(Document("[]", Meta)));
    Corvel::GetMetadataValue("half", 0);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[0].Level);

    Corvel::SetEnableErrorLogs(false);
    EXPECT_FALSE(Corvel::EnableErrorLogs());
    // The same failing read as before now adds nothing, so the count stays at 1.
    Corvel::GetMetadataValue("half", 0);
    EXPECT_EQ(1u, log.Entries().size());
    // Lines the SDK writes to the platform log directly are not switched.
    Corvel::ShowGdprWindow();
    EXPECT_TRUE(log.Contains("Native Messages not supported on this platform!"));
}

TEST_F(CorvelFacade, ConsentNoticeGoesThroughTheNativeDialogAndOpensThePolicyOnce) {
    std::vector<std::string> opened;
    // Replaces the browser with a recorder, so the number of openings can be counted.
    corvel::Utils::UrlOpener::SetOpener([&](const std::string& url) { opened.push_back(url); });

    // The call reports success even though this platform has no native dialog and logs an error,
    // because the receiver and its subscription are still set up. The test uses them to play the
    // user's answer.
    EXPECT_TRUE(Corvel::ShowGdprWindow());
    EXPECT_EQ((std::vector<std::string>{"Native Messages not supported on this platform!"}),
              log.Messages());
    EXPECT_EQ(Engine::LogLevel::Error, log.Entries()[0].Level);
    Engine::GameObject* receiver = Engine::Scene::Active().Find("NativeMessages");
    ASSERT_NE(nullptr, receiver);
    EXPECT_TRUE(receiver->IsSurvivor());
    auto* events = receiver->GetComponent<NativeMessages::NativeMessagesEvents>();
    ASSERT_NE(nullptr, events);

    events->OnDialogPopUpCallBack("not a number");  // ignored, the subscription stays
    // Button "0" opens the policy and ends the subscription. The second "0" finds no subscriber,
    // so neither the address nor the log line appears twice.
    events->OnDialogPopUpCallBack("0");
    events->OnDialogPopUpCallBack("0");  // each subscription serves one press
    EXPECT_EQ((std::vector<std::string>{CorvelSettings::PrivacyPolicyURL()}), opened);
    EXPECT_EQ("https://lugora.example.com/privacy-policy", CorvelSettings::PrivacyPolicyURL());
    EXPECT_EQ(1u, log.Count("OnDialogButton Pressed: 0"));

    // A new notice subscribes again. Button "1" is logged but opens nothing, so the count of
    // opened addresses stays at 1 from before.
    Corvel::ShowGdprWindow();
    Engine::Scene::Active()
        .Find("NativeMessages")
        ->GetComponent<NativeMessages::NativeMessagesEvents>()
        ->OnDialogPopUpCallBack("1");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "OnDialogButton Pressed: 1"));
    EXPECT_EQ(1u, opened.size());
    // The recorder refers to the local vector, so it is taken out before that vector goes out of
    // scope.
    corvel::Utils::UrlOpener::SetOpener(nullptr);
}

TEST_F(CorvelFacade, ConsentNoticeShownTwiceBeforeAnAnswerOpensThePolicyOnce) {
    std::vector<std::string> opened;
    corvel::Utils::UrlOpener::SetOpener([&](const std::string& url) { opened.push_back(url); });

    Corvel::ShowGdprWindow();
    // The second notice must replace the first one's subscription. If both stayed, the single
    // press below would open the policy and log twice.
    Corvel::ShowGdprWindow();
    Engine::Scene::Active()
        .Find("NativeMessages")
        ->GetComponent<NativeMessages::NativeMessagesEvents>()
        ->OnDialogPopUpCallBack("0");
    EXPECT_EQ(1u, opened.size());
    EXPECT_EQ(1u, log.Count("OnDialogButton Pressed: 0"));
    corvel::Utils::UrlOpener::SetOpener(nullptr);
}

// No recorder is installed here, so the press goes all the way through the default opener to the
// browser service.
TEST_F(CorvelFacade, ConsentNoticePolicyButtonOpensThePolicyInTheBrowser) {
    Corvel::ShowGdprWindow();
    Engine::Scene::Active()
        .Find("NativeMessages")
        ->GetComponent<NativeMessages::NativeMessagesEvents>()
        ->OnDialogPopUpCallBack("0");
    // Headless, the browser service records the address instead of opening a window.
    std::ifstream in(Engine::DataDir::File("opened_urls.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(R"({"url":"https://lugora.example.com/privacy-policy"})", line);
    // The fallback message for a missing browser must not appear, because recording the address
    // counts as opening it.
    EXPECT_FALSE(log.Contains("No browser to open https://lugora.example.com/privacy-policy"));
}

}  // namespace
