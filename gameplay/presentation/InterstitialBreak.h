// The advertising break between levels: after a finished level (from the publisher's chosen
// level on) when the player continues, and on a restart when the publisher asks for it, an
// interstitial is requested from the SDK, whose pacing decides whether one shows. Play goes
// on once the ad has ended or failed (exactly once), at once when none is shown, and after a
// time-out when the ad service never answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace Gameplay {

class InterstitialBreak : public Engine::Component {
public:
    using AdCallback = std::function<void()>;
    // Asks for an interstitial at a placement; true when one is being shown, and then exactly
    // one of the two callbacks is expected.
    using ShowInterstitial = std::function<bool(
        const AdCallback& onCompleted, const AdCallback& onFailed, const std::string& placement)>;
    // A whole-number tuning value of the publisher, or the default.
    using Metadata = std::function<int(const std::string& key, int defaultValue)>;

    static constexpr const char* MinLevelKey = "min_level_to_show_ad";
    static constexpr int MinLevelDefault = 3;
    static constexpr const char* RestartKey = "restart_ad";
    static constexpr const char* LevelEndPlacement = "level_end";
    static constexpr const char* RestartPlacement = "restart";

    // How long play waits for an ad service that does not answer.
    float TimeOutSeconds = 5.0f;

    InterstitialBreak();

    // After the level with this index was finished, when the player continues.
    void AfterLevel(int finishedLevelIndex, std::function<void()> then);
    // Before the level is restarted.
    void BeforeRestart(std::function<void()> then);
    // Forgets a break still waiting: its continuation never runs (leaving the level, or
    // starting another one, while an ad is up).
    void Cancel();
    bool Waiting() const { return static_cast<bool>(_then); }

    // The SDK by default; tests put in their own.
    void UseAdService(ShowInterstitial show, Metadata metadata);

    void OnDisable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void Ask(const std::string& placement, std::function<void()> then);
    void GoOn(std::uint64_t ask);
    Engine::Routine TimeOut(std::uint64_t ask);

    ShowInterstitial _show;
    Metadata _metadata;
    std::function<void()> _then;
    std::uint64_t _ask = 0;
    Engine::RoutineHandle _timeOut;
};

}  // namespace Gameplay
