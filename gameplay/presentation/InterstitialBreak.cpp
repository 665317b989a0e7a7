#include "gameplay/presentation/InterstitialBreak.h"

#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "sdk/Corvel.h"
#include "sdk/ads/CorvelAdsManager.h"

namespace Gameplay {

LUGORA_REGISTER_COMPONENT(InterstitialBreak);

InterstitialBreak::InterstitialBreak()
    : _show([](const AdCallback& onCompleted, const AdCallback& onFailed,
               const std::string& placement) {
          return corvel::Ads::CorvelAdsManager::ShowInterstitial(onCompleted, onFailed, placement);
      }),
      _metadata([](const std::string& key, int defaultValue) {
          return corvel::Corvel::GetMetadataValue(key, defaultValue);
      }) {}

void InterstitialBreak::UseAdService(ShowInterstitial show, Metadata metadata) {
    _show = std::move(show);
    _metadata = std::move(metadata);
}

void InterstitialBreak::AfterLevel(int finishedLevelIndex, std::function<void()> then) {
    if (finishedLevelIndex >= _metadata(MinLevelKey, MinLevelDefault)) {
        Ask(LevelEndPlacement, std::move(then));
    } else if (then) {
        then();
    }
}

void InterstitialBreak::BeforeRestart(std::function<void()> then) {
    if (_metadata(RestartKey, 0) == 1) {
        Ask(RestartPlacement, std::move(then));
    } else if (then) {
        then();
    }
}

void InterstitialBreak::Ask(const std::string& placement, std::function<void()> then) {
    // A newer request (a restart while an ad is up) replaces the one still waiting; the
    // pacing then refuses a second ad, so it goes on at once.
    Cancel();
    if (!IsActiveAndEnabled()) {
        // Without its time-out a silent ad service could hold play for good.
        if (then) {
            then();
        }
        return;
    }
    _then = then ? std::move(then) : [] {};
    const std::uint64_t ask = ++_ask;
    Engine::Ref<InterstitialBreak> self = this;
    auto goOn = [self, ask] {
        if (self) {
            self->GoOn(ask);
        }
    };
    _timeOut = StartRoutine(TimeOut(ask));
    if (!_show || !_show(goOn, goOn, placement)) {
        // No ad on screen: nothing more will call back (or a failure already has).
        GoOn(ask);
    }
}

void InterstitialBreak::GoOn(std::uint64_t ask) {
    if (ask != _ask || !_then) {
        return;  // answered already, timed out, or cancelled
    }
    if (_timeOut) {
        StopRoutine(_timeOut);
        _timeOut = {};
    }
    std::function<void()> then = std::move(_then);
    _then = nullptr;
    then();
}

Engine::Routine InterstitialBreak::TimeOut(std::uint64_t ask) {
    co_await Engine::Seconds(TimeOutSeconds);
    _timeOut = {};
    if (ask == _ask && _then) {
        Engine::Log::Error("The interstitial did not answer in time; play goes on");
        GoOn(ask);
    }
}

void InterstitialBreak::Cancel() {
    ++_ask;
    _then = nullptr;
    if (_timeOut) {
        StopRoutine(_timeOut);
        _timeOut = {};
    }
}

void InterstitialBreak::OnDisable() {
    // Its time-out stops with it; what was waiting belongs to a scene that is going away.
    Cancel();
}

void InterstitialBreak::Fields(Engine::FieldVisitor& v) {
    v.Field("TimeOutSeconds", TimeOutSeconds);
}

}  // namespace Gameplay
