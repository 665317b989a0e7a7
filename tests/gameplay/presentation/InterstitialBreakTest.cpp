/*
 * Checks that play goes on once after a possible ad break, whether the ad completes, fails, is
 * unavailable or never answers, and not at all when the break is cancelled or replaced. The fake
 * service plugs two functions into the break: one takes ad requests and the other supplies the
 * publisher's settings. It keeps the callbacks of the latest request, so a test can answer when it
 * likes, late or more than once.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay/presentation/InterstitialBreak.h"
#include "platform/engine/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

using Gameplay::InterstitialBreak;

// What the ad service is asked and how it answers.
struct FakeAdService {
    // Later and Never act alike here: the request is accepted and the test decides whether to
    // answer. Fails calls the failure callback and then also returns false, so the break gets two
    // signals for one request; NoAd only returns false.
    enum class Answer { Later, Fails, NoAd, Never };
    Answer answer = Answer::Later;
    std::map<std::string, int> metadata;
    std::vector<std::string> asked;
    // Every request overwrites this pair, so a test that needs an older answer has to copy it
    // first.
    InterstitialBreak::AdCallback onCompleted;
    InterstitialBreak::AdCallback onFailed;

    // The functions capture this object, so it has to stay alive as long as the break may call
    // them.
    void Install(InterstitialBreak* adBreak) {
        adBreak->UseAdService(
            [this](const auto& completed, const auto& failed, const std::string& placement) {
                asked.push_back(placement);
                onCompleted = completed;
                onFailed = failed;
                switch (answer) {
                    case Answer::Fails:
                        failed();
                        return false;
                    case Answer::NoAd:
                        return false;
                    case Answer::Later:
                    case Answer::Never:
                        return true;
                }
                return false;
            },
            [this](const std::string& key, int defaultValue) {
                auto it = metadata.find(key);
                // A setting that was not sent falls back to the caller's default, so an empty map
                // exercises the break's built-in values.
                return it == metadata.end() ? defaultValue : it->second;
            });
    }
};

class InterstitialBreakTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        adBreak = Engine::GameObject::Create("Break")->AddComponent<InterstitialBreak>();
        ads.Install(adBreak);
    }
    InterstitialBreak* adBreak = nullptr;
    FakeAdService ads;
    int wentOn = 0;
    std::function<void()> GoOn() {
        return [this] { ++wentOn; };
    }
};

TEST_F(InterstitialBreakTest, AnAdIsAskedForFromThePublishersLevelOn) {
    // With no setting, level 2 is refused and level 3 accepted, so the built-in minimum is 3. The
    // limit itself counts, as level 5 with a minimum of 5 shows, and a sent zero is used as it is.
    const struct {
        int minLevel;  // -1: the publisher sends none
        int level;
        bool asked;
    } cases[] = {{-1, 2, false}, {-1, 3, true}, {-1, 10, true},
                 {5, 4, false},  {5, 5, true},  {0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minLevel) + " " + std::to_string(c.level));
        ads.asked.clear();
        ads.metadata.clear();
        if (c.minLevel >= 0) {
            ads.metadata[InterstitialBreak::MinLevelKey] = c.minLevel;
        }
        wentOn = 0;
        adBreak->AfterLevel(c.level, GoOn());
        if (c.asked) {
            EXPECT_EQ(ads.asked, std::vector<std::string>{"level_end"});
            EXPECT_EQ(wentOn, 0) << "play waits for the ad";
            ads.onCompleted();
        } else {
            EXPECT_TRUE(ads.asked.empty());
        }
        // One in both branches: after the answer if an ad was asked for, otherwise directly from
        // AfterLevel.
        EXPECT_EQ(wentOn, 1);
    }
}

TEST_F(InterstitialBreakTest, ARestartAsksOnlyWhenThePublisherWantsIt) {
    adBreak->BeforeRestart(GoOn());
    EXPECT_TRUE(ads.asked.empty());
    EXPECT_EQ(wentOn, 1);
    // Only the value 1 turns the restart ad on; 2 behaves like no setting at all.
    ads.metadata[InterstitialBreak::RestartKey] = 2;
    adBreak->BeforeRestart(GoOn());
    EXPECT_TRUE(ads.asked.empty());
    ads.metadata[InterstitialBreak::RestartKey] = 1;
    adBreak->BeforeRestart(GoOn());
    EXPECT_EQ(ads.asked, std::vector<std::string>{"restart"});
    ads.onFailed();
    // Two restarts went straight on and the third did so after its ad failed, which makes three.
    EXPECT_EQ(wentOn, 3);
}

TEST_F(InterstitialBreakTest, PlayGoesOnExactlyOnceWhateverTheServiceAnswers) {
    using Answer = FakeAdService::Answer;
    const struct {
        const char* name;
        Answer answer;
        bool completeThenFail;
        // How often play has gone on when AfterLevel returns: not yet while an ad is pending, once
        // when the service refuses immediately.
        int beforeAnswer;
    } cases[] = {
        {"the ad ends, then a stray failure", Answer::Later, true, 0},
        {"the ad fails at once", Answer::Fails, false, 1},
        {"no ad and no answer", Answer::NoAd, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ads.answer = c.answer;
        wentOn = 0;
        adBreak->AfterLevel(5, GoOn());
        EXPECT_EQ(wentOn, c.beforeAnswer);
        // Later answers to a request that is already settled must be ignored, whichever kind they
        // are.
        if (c.completeThenFail) {
            ads.onCompleted();
            ads.onFailed();
            ads.onCompleted();
        }
        Frames(400);  // past any time-out
        EXPECT_EQ(wentOn, 1);
        EXPECT_FALSE(adBreak->Waiting());
    }
}

TEST_F(InterstitialBreakTest, ASilentServiceTimesOut) {
    ads.answer = FakeAdService::Answer::Never;
    Engine::LogCapture log;
    adBreak->AfterLevel(5, GoOn());
    // RunFor is given a point in game time, not a length, hence the current time in the sum. It
    // stops 0.1 s before the time-out, and the next call goes 0.1 s past it.
    Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + adBreak->TimeOutSeconds - 0.1);
    EXPECT_EQ(wentOn, 0);
    EXPECT_TRUE(adBreak->Waiting());
    Engine::FrameLoop::RunFor(Engine::Time::GameTimeDouble() + 0.2);
    EXPECT_EQ(wentOn, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "The interstitial did not answer in time; play goes on"));
    ads.onCompleted();  // far too late
    EXPECT_EQ(wentOn, 1);
}

TEST_F(InterstitialBreakTest, ACancelledBreakNeverGoesOn) {
    adBreak->AfterLevel(5, GoOn());
    adBreak->Cancel();
    ads.onCompleted();
    // Runs on past the time-out as well, since a cancelled break must not go on that way either.
    Frames(400);
    EXPECT_EQ(wentOn, 0);
}

TEST_F(InterstitialBreakTest, ANewerRequestReplacesTheOneWaiting) {
    ads.metadata[InterstitialBreak::RestartKey] = 1;
    int restarted = 0;
    adBreak->AfterLevel(5, GoOn());
    // Copied here because the next request replaces the stored callbacks.
    auto firstAnswer = ads.onCompleted;
    adBreak->BeforeRestart([&] { ++restarted; });
    // The outdated answer must neither resume the old request nor use up the new one, which still
    // completes through its own callback below.
    firstAnswer();  // the first ad's end belongs to a request that was replaced
    EXPECT_EQ(wentOn, 0);
    EXPECT_EQ(restarted, 0);
    ads.onCompleted();
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(ads.asked, (std::vector<std::string>{"level_end", "restart"}));
}

}  // namespace
