/*
 * Keeps the SDK's start-up state in one process-wide record and answers the class-wide calls from
 * it. `Initialize` subscribes to the configuration downloader and requests the document. The
 * result handler stores it and, when it parsed, builds the ad registry, the content store and the
 * cross-promotion manager, then sets up the ad layer and announces the outcome. Calls that need
 * one of those parts test its pointer first and give an empty, null or false answer while it is
 * missing.
 */
#include "sdk/Corvel.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "sdk/CorvelCoroutineRunner.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/AdsNetworksSystem.h"
#include "sdk/ads/CorvelAdsManager.h"
#include "sdk/config/ConfigurationDownloader.h"
#include "sdk/content/ContentManager.h"
#include "sdk/content/LocalContent.h"
#include "sdk/crosspromo/CrossPromoManager.h"
#include "sdk/nativemessages/Messages.h"
#include "sdk/nativemessages/NativeMessagesEvents.h"
#include "sdk/utils/UrlOpener.h"

namespace corvel {
namespace {

using Config::ConfigurationDownloader;
using Utils::Logger;

// The three pointers stay null until a configuration has parsed, and the accessors below take that
// null as their sign that start-up has not got that far. A later start-up that fails does not
// clear them.
struct State {
    std::optional<Config::Configuration> Configuration;
    std::unique_ptr<AdsNetworks::AdsNetworksSystem> AdsNetworksSystem;
    std::unique_ptr<Content::ContentManager> ContentManager;
    std::unique_ptr<CrossPromo::CrossPromoManager> CrossPromoManager;
    bool Initialized = false;
    bool DebugMode = false;
    bool SubscribedToConfig = false;
    // The consent notice's answer handler; a notice shown again replaces it, so that one
    // answer opens the policy page once.
    Engine::Event<int>::Token GdprAnswerToken = 0;
};

State& Current() {
    static State state;
    return state;
}

// The parts read the metadata through this view of the current configuration.
const Config::MetadataReader& Reader() {
    // Built once, so it has to follow a configuration that is replaced later: the optional passed
    // here sits in the static state and keeps its address when its content changes.
    static const Config::MetadataReader reader(Current().Configuration);
    return reader;
}

// Builds the content store and the cross-promotion manager and starts synchronizing the
// store. The completion handlers run in order: readiness, OnContentDownloaded, then the
// feeding that raises OnCrossPromoReady; with nothing to download all of it happens here.
void StartContent(State& state) {
    state.ContentManager = std::make_unique<Content::ContentManager>(state.Configuration->Content,
                                                                     &Corvel::GetUrlFromFilePath);
    state.ContentManager->OnContentDownloaded.Add([] { Corvel::OnContentDownloaded.Invoke(); });
    state.CrossPromoManager = std::make_unique<CrossPromo::CrossPromoManager>();
    state.CrossPromoManager->OnInitialized.Add([] { Corvel::OnCrossPromoReady.Invoke(); });
    // Takes both managers from the state when the event fires, so it works on the ones in place at
    // that moment.
    state.ContentManager->OnContentDownloaded.Add([] {
        State& current = Current();
        current.CrossPromoManager->FeedWithAssets(current.ContentManager->GetAllAssets());
    });
    // Has to come last: with nothing to download the events fire inside this call, and a handler
    // added afterwards would miss them.
    state.ContentManager->Process();
}

// Guard and error report in one: each call without a manager logs a line. Callers ask it before
// they dereference the pointer.
bool CrossPromoManagerMissing() {
    if (Current().CrossPromoManager) {
        return false;
    }
    Logger::Error("Couldn't access CrossPromoManager, probably Corvel is not initialized!");
    return true;
}

void OnDownloadConfigCompleted(const ConfigurationDownloader::DownloadConfigResult& result) {
    State& state = Current();
    // Even a failed download leaves a fresh default configuration here, so the values of an
    // earlier start-up are gone either way.
    state.Configuration.emplace();
    if (!result.Success) {
        Logger::Error("couldn't download any config. default behaviour is enabled.");
        // Runs before the event, so subscribers come after the ad layer's set-up. It gets the
        // lasting flag, not this outcome: after one good start-up and one failed one it receives
        // true while the event carries false.
        Ads::CorvelAdsManager::Initialize(state.Initialized);
        Corvel::OnInitializationCompleted.Invoke(false);
        return;
    }
    // The downloader has logged the document and parsed it, and said why when it did not.
    *state.Configuration = result.Configuration;
    const bool parsed = result.Parsed;
    if (parsed) {
        // The registry reads "show_type" and the run lengths through the metadata, so the
        // configuration has to be in place first.
        state.AdsNetworksSystem = std::make_unique<AdsNetworks::AdsNetworksSystem>(
            state.Configuration->AdsNetworks, Reader());
        // On a first start-up the flag is still false while this runs, so an `OnContentDownloaded`
        // handler called from inside it sees `Initialized()` return false.
        StartContent(state);
        Logger::Info("successfully initialized");
        state.Initialized = true;
    }
    Ads::CorvelAdsManager::Initialize(state.Initialized);
    Corvel::OnInitializationCompleted.Invoke(parsed);
}

void OnGdprButtonPressed(int buttonIndex) {
    Engine::Log::Info("OnDialogButton Pressed: " + std::to_string(buttonIndex));
    if (buttonIndex == 0) {
        Utils::UrlOpener::Open(CorvelSettings::PrivacyPolicyURL());
    }
}

// A relative path of plain segments: nothing that could climb out of the host's folder or be
// decoded into something else on the way.
bool IsSafeFilePath(const std::string& path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    // Read as unsigned: where `char` is signed, the bytes of a non-ASCII name would be negative,
    // fall below 0x20 and be refused. Here they pass, and `EscapedPath` encodes them.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '%' || c == '?' || c == '#') {
            return false;
        }
    }
    size_t start = 0;
    // The `<=` makes the loop look at the empty piece after a final slash. For "a/" the first
    // round sets start to 2, equal to the size, and the second finds an empty segment and refuses.
    // For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Percent-encodes spaces and bytes from 0x80 up, byte by byte, and leaves the slashes alone. A
// space becomes "%20" and the UTF-8 bytes C3 A9 become "%C3%A9". The path check refuses "%", so
// nothing is encoded twice.
std::string EscapedPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == ' ' || c >= 0x80) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

bool Corvel::Initialized() {
    return Current().Initialized;
}

bool Corvel::DebugMode() {
    return Current().DebugMode;
}

CorvelDataDownloader* Corvel::DataDownloader() {
    return CorvelDataDownloader::Shared();
}

CorvelCoroutineRunner* Corvel::CoroutineRunner() {
    return CorvelCoroutineRunner::Shared();
}

const Config::MetadataReader& Corvel::Metadata() {
    return Reader();
}

std::string Corvel::AppKey() {
    const State& state = Current();
    return state.Configuration ? state.Configuration->ApplicationKey : std::string();
}

std::vector<Corvel::SupportedAdsType> Corvel::SupportedAdsTypes() {
    const auto& registry = Current().AdsNetworksSystem;
    return registry ? registry->SupportedAdsTypes() : std::vector<SupportedAdsType>{};
}

std::vector<Corvel::SupportedAdsNetwork> Corvel::SupportedAdsNetworks() {
    const auto& registry = Current().AdsNetworksSystem;
    return registry ? registry->SupportedAdsNetworks() : std::vector<SupportedAdsNetwork>{};
}

bool Corvel::IsContentManagerReady() {
    return Current().ContentManager != nullptr;
}

bool Corvel::CrossPromoInitialized() {
    const auto& manager = Current().CrossPromoManager;
    return manager && manager->Ready();
}

bool Corvel::Initialize(const std::string& appKey, bool debugMode) {
    State& state = Current();
    // Stored before the request goes out, because `GetUrlFromFilePath` picks the host by this flag
    // when content is fetched later.
    state.DebugMode = debugMode;
    // A `unique_ptr` cannot be copied, so the ad layer is handed the holder itself, still null on
    // a first start-up and filled once a configuration has parsed.
    Ads::CorvelAdsManager::Connect(Reader(), state.AdsNetworksSystem);
    if (!state.SubscribedToConfig) {
        // Once: a second start-up must not hear each result twice.
        state.SubscribedToConfig = true;
        ConfigurationDownloader::OnDownloadConfigCompleted.Add(&OnDownloadConfigCompleted);
    }
    // The store is read while the configuration is on its way; the content manager that a
    // parsed configuration builds takes it from there.
    Content::LocalContent::ReadAhead();
    if (debugMode) {
        ConfigurationDownloader::DownloadFromUrl(appKey);
    } else {
        ConfigurationDownloader::Download(appKey);
    }
    return false;
}

bool Corvel::ShowGdprWindow() {
    auto& answered = NativeMessages::NativeMessagesEvents::OnDialogPopUpButtonPressed;
    State& state = Current();
    if (state.GdprAnswerToken != 0) {
        answered.Remove(state.GdprAnswerToken);
    }
    // Added before the dialog is shown, so that an answer cannot come ahead of its handler.
    state.GdprAnswerToken = answered.Add(&OnGdprButtonPressed);
    NativeMessages::Messages::Instance().ShowDialog("Important", CorvelSettings::GDPRMessage,
                                                    "Privacy Policy", "Ok");
    return true;
}

bool Corvel::HasMetadataKey(const std::string& key) {
    return Reader().HasKey(key);
}

std::optional<std::string> Corvel::GetMetadataValueRaw(const std::string& key) {
    return Reader().GetRaw(key);
}

void Corvel::SetMetadataValue(const std::string& key, const std::string& value) {
    State& state = Current();
    if (!state.Configuration || !state.Configuration->Metadata) {
        return;
    }
    auto& metadata = *state.Configuration->Metadata;
    // Only the first match is replaced, the one that reads go by. With a=1, b=2, a=3, setting a to
    // 9 gives a=9, b=2, a=3.
    auto it = std::find_if(metadata.begin(), metadata.end(),
                           [&](const auto& entry) { return entry.Key == key; });
    if (it != metadata.end()) {
        *it = {key, value};
    } else {
        metadata.push_back({key, value});
    }
}

std::optional<std::vector<Corvel::SupportedAdsNetwork>> Corvel::GetSupportedAdsNetworksForType(
    const std::string& adType) {
    const auto& registry = Current().AdsNetworksSystem;
    return registry ? registry->GetSupportedAdsNetworksForType(adType) : std::nullopt;
}

Corvel::SupportedAdsNetwork Corvel::NextAdNetworkForType(std::int32_t adTypeId) {
    const auto& registry = Current().AdsNetworksSystem;
    return registry ? registry->NextAdNetworkForType(adTypeId) : SupportedAdsNetwork::Empty();
}

Corvel::SupportedAdsNetwork Corvel::NextAdNetworkForType(const std::string& adTypeName) {
    const auto& registry = Current().AdsNetworksSystem;
    return registry ? registry->NextAdNetworkForType(adTypeName) : SupportedAdsNetwork::Empty();
}

bool Corvel::IsAdTypeSupported(const std::string& adTypeName) {
    const auto types = SupportedAdsTypes();
    return std::any_of(types.begin(), types.end(),
                       [&](const auto& type) { return type.TypeName == adTypeName; });
}

bool Corvel::IsAdNetworkSupported(const std::string& networkName) {
    const auto networks = SupportedAdsNetworks();
    return std::any_of(networks.begin(), networks.end(),
                       [&](const auto& network) { return network.NetworkName == networkName; });
}

void Corvel::ReportAdNetworkSuccess(const std::string& adTypeName, const std::string& networkName) {
    if (const auto& registry = Current().AdsNetworksSystem) {
        registry->ReportAdNetworkSuccess(adTypeName, networkName);
    }
}

void Corvel::ReportAdNetworkFail(const std::string& adTypeName, const std::string& networkName) {
    if (const auto& registry = Current().AdsNetworksSystem) {
        registry->ReportAdNetworkFail(adTypeName, networkName);
    }
}

bool Corvel::GetAsset(const std::string& id, Content::ContentAsset& asset) {
    const auto& manager = Current().ContentManager;
    if (!manager) {
        // Clears what the caller passed in, so that an asset from an earlier call is not mistaken
        // for this one.
        asset = Content::ContentAsset{};
        return false;
    }
    return manager->GetAsset(id, asset);
}

std::shared_ptr<CrossPromo::CrossPromoData> Corvel::GetPromoData() {
    return CrossPromoManagerMissing() ? nullptr : Current().CrossPromoManager->GetPromoData();
}

void Corvel::CrossPromoAdClicked(const std::shared_ptr<const CrossPromo::CrossPromoData>& data) {
    if (!CrossPromoManagerMissing()) {
        Current().CrossPromoManager->CrossPromoAdClicked(data);
    }
}

// An accepted path is escaped and put in place of the pattern's "{0}": "promo/my clip.mp4" gives
// the host root followed by "/promo/my%20clip.mp4".
std::string Corvel::GetUrlFromFilePath(const std::string& filePath) {
    if (!IsSafeFilePath(filePath)) {
        Logger::Error("invalid content file path: " + filePath);
        return {};
    }
    const std::string pattern = Current().DebugMode
                                    ? CorvelSettings::TestServerPathTemplate()
                                    : CorvelSettings::ProductionServerPathTemplate();
    return CorvelSettings::Format(pattern, EscapedPath(filePath));
}

namespace {

// Each part of the SDK registers its own launch state; the facade's is this.
[[maybe_unused]] const bool stateRegistered =
    Engine::ProcessState::Register(Engine::StateScope::Sdk, "Sdk.Corvel", [] {
        // Overwritten in place, so the reader built on this object's `Configuration` stays usable.
        // The events and log switches live outside `State` and are put back one by one.
        Current() = State{};
        Utils::Logger::EnableInfos = true;
        Utils::Logger::EnableErrors = true;
        Corvel::OnInitializationCompleted.Reset();
        Corvel::OnContentDownloaded.Reset();
        Corvel::OnCrossPromoReady.Reset();
    });

}  // namespace

// Resets the whole SDK scope, so the other parts registered under it go back too, not just this
// facade.
void Corvel::ResetState() {
    Engine::ProcessState::Reset(Engine::StateScope::Sdk);
}

}  // namespace corvel
