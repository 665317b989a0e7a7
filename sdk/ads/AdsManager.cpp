/*
 * Builds one instance of each registered ad network adapter, files it under the ad formats it
 * implements, and routes show requests to those lists. All of it lives in a single process-wide
 * state that the static methods share. Initialize must run first: it creates the adapters, sorts
 * them and then starts them, and until then the show calls for interstitials and rewarded videos
 * are refused. A show request tries a random adapter first and then walks the list. ResetState
 * undoes everything, after which Initialize can run again.
 */
#include "sdk/ads/AdsManager.h"

#include <memory>

#include "platform/engine/ListExtensions.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsNetworkRegistry.h"
#include "sdk/utils/Logger.h"

namespace corvel::Ads {
namespace {

using Engine::ListExtensions;

constexpr const char* NotInitialized = "Ads Manager is not initialized!";

// Only `owned` holds the adapters' lifetimes; the other lists are plain pointers to the same
// objects, so they must never outlive it.
struct State {
    std::vector<std::unique_ptr<IAdsNetwork>> owned;
    std::vector<IAdsNetwork*> adsNetworks;
    std::vector<IHasInterstitial*> interstitialNetworks;
    std::vector<IHasRewardedVideo*> rewardingNetworks;
    std::vector<IHasBanner*> networksWithBanner;
    bool initialized = false;
};

// The state is built on first use, so it does not depend on the initialization order of statics in
// other source files.
State& Current() {
    static State state;
    return state;
}

void CreateAdsNetworks() {
    State& state = Current();
    for (const auto& entry : AdsNetworkRegistry::Entries()) {
        state.owned.push_back(entry.Create());
        // The raw pointer stays valid when `owned` grows, because growth moves the unique_ptr and
        // not the adapter it points to.
        state.adsNetworks.push_back(state.owned.back().get());
    }
}

void CacheComponents() {
    State& state = Current();
    // The casts are independent, so an adapter that offers several formats lands in several lists,
    // and one that offers none stays only in adsNetworks.
    for (IAdsNetwork* network : state.adsNetworks) {
        if (auto* interstitial = dynamic_cast<IHasInterstitial*>(network)) {
            state.interstitialNetworks.push_back(interstitial);
        }
        if (auto* rewarded = dynamic_cast<IHasRewardedVideo*>(network)) {
            state.rewardingNetworks.push_back(rewarded);
        }
        if (auto* banner = dynamic_cast<IHasBanner*>(network)) {
            state.networksWithBanner.push_back(banner);
        }
    }
}

// One adapter drawn at random, then every adapter in order (the drawn one included); at the
// first that shows, true. Otherwise `onFailed`, if given.
template <typename Network, typename Show>
bool ShowThroughAny(const std::vector<Network*>& networks, const AdCallback& onFailed, Show show) {
    Network* drawn = ListExtensions::RandomItem(networks);
    if (drawn && show(*drawn)) {
        return true;
    }
    // The drawn adapter gets a second try here: with A and B listed and B drawn, the tries run B,
    // A, B until one returns true.
    for (Network* network : networks) {
        if (show(*network)) {
            return true;
        }
    }
    if (onFailed) {
        onFailed();
    }
    return false;
}

}  // namespace

bool AdsManager::Initialized() {
    return Current().initialized;
}

void AdsManager::Initialize() {
    if (Current().initialized) {
        return;
    }
    CreateAdsNetworks();
    CacheComponents();
    for (IAdsNetwork* network : Current().adsNetworks) {
        network->Initialize();
    }
    // Set only after each adapter has started, so a show requested from inside an adapter's
    // Initialize is still refused.
    Current().initialized = true;
}

AdsManagerCachedComponentsBundle AdsManager::GetCachedComponentsBundle() {
    const State& state = Current();
    return {&state.adsNetworks, &state.interstitialNetworks, &state.rewardingNetworks};
}

bool AdsManager::ShowInterstitial(const AdCallback& onCompleted, const AdCallback& onFailed) {
    if (!Current().initialized) {
        Engine::Log::Error(NotInitialized);
        return false;
    }
    return ShowThroughAny(Current().interstitialNetworks, onFailed, [&](IHasInterstitial& n) {
        return n.ShowInterstitial(onCompleted, onFailed);
    });
}

bool AdsManager::HasInterstitial() {
    for (IHasInterstitial* network : Current().interstitialNetworks) {
        if (network->HasInterstitial()) {
            return true;
        }
    }
    return false;
}

bool AdsManager::ShowRewardedVideo(const AdCallback& onComplete, const AdCallback& onFailed) {
    if (!Current().initialized) {
        Utils::Logger::Error(NotInitialized);
        return false;
    }
    return ShowThroughAny(Current().rewardingNetworks, onFailed, [&](IHasRewardedVideo& n) {
        return n.ShowRewardedVideo(onComplete, onFailed);
    });
}

bool AdsManager::HasRewardedVideo() {
    for (IHasRewardedVideo* network : Current().rewardingNetworks) {
        if (network->HasRewardedVideo()) {
            return true;
        }
    }
    return false;
}

bool AdsManager::ShowBanner() {
    if (IHasBanner* banner = ListExtensions::RandomItem(Current().networksWithBanner)) {
        banner->ShowBanner();
    }
    return true;
}

void AdsManager::HideBanner() {
    // ShowBanner does not record which adapter it drew, so each one is told to hide.
    for (IHasBanner* banner : Current().networksWithBanner) {
        banner->HideBanner();
    }
}

void AdsManager::ResetState() {
    // The lists go first: they point into the adapters.
    State& state = Current();
    state.adsNetworks.clear();
    state.interstitialNetworks.clear();
    state.rewardingNetworks.clear();
    state.networksWithBanner.clear();
    state.owned.clear();
    // Without this, the next Initialize would return at once and leave the lists empty.
    state.initialized = false;
}

}  // namespace corvel::Ads
