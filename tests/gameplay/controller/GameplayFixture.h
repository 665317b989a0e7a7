// A small playable board for the gameplay controller: a 4 x 3 box bag (and a variant with a
// divider standing at x = 0), square items of three sizes, levels written per test, and the
// gameplay screen's pieces (bin, popup message, banner, continue and hint buttons, fingers,
// help popup) on two master canvases, stepped frame by frame with pointer gestures at world
// points.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/GameRoot.h"
#include "gameplay/controller/GameplayController.h"
#include "gameplay/levels/LevelSpawner.h"
#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "services/analytics/AnalyticsController.h"
#include "services/gamecenter/IGameCenter.h"
#include "tests/support/ContentFixture.h"
#include "tests/ui/UIFixture.h"

namespace Testing {

// A leaderboard service that remembers the scores it was given.
class RecordingGameCenter : public Framework::GameCenter::IGameCenter {
public:
    void Login() override {}
    void ShowLeadersBoards() override {}
    void ShowAchievements() override {}
    void ReportScore(const std::string& table, std::int64_t value) override {
        Scores.emplace_back(table, value);
    }
    void ReportProgress(const std::string&, double) override {}

    std::vector<std::pair<std::string, std::int64_t>> Scores;
};

struct ItemAt {
    const char* Item;  // "Small" (0.4), "Sq" (0.6) or "Big" (0.8): squares of that side
    Engine::Vector2 Start;
    Engine::Vector2 Hint;  // in the main bag's space
    bool BlockMovement = false;
};

class GameplayFixture : public UIFixture {
protected:
    static constexpr const char* OkSound = "Sounds/item_drop_good.wav";
    static constexpr const char* ErrorSound = "Sounds/item_drop_bad.wav";
    // The main bag stands here: its inside spans x -2..2 and y -0.5..2.5.
    static constexpr Engine::Vector2 BagAt{0, 1};

    void SetUp() override;
    void TearDown() override;

    // Writes the level record of `index` (its options as JSON fields) and reloads the store.
    void WriteLevel(int index, const std::vector<ItemAt>& items, Engine::Json options = {},
                    const std::vector<ItemAt>& lastMinute = {});
    // Builds the scene; call after writing the levels.
    void BuildScene();
    // Starts the level and runs until its items have popped in.
    void StartAndSettle(int index);

    void RunSeconds(double seconds);
    void Press(Engine::Vector2 world);
    void MovePointer(Engine::Vector2 world);
    void ReleasePointer(Engine::Vector2 world);
    // Picks up at `from`, moves in small steps to `to` and lets go there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to);
    Engine::Vector2 ScreenToWorld(Engine::Vector2 screen) const;
    // The world point under the dust bin's centre.
    Engine::Vector2 BinPoint() const;

    std::vector<Gameplay::WorldItem*> Items() const;
    Gameplay::WorldItem* Item(size_t index) const { return Items().at(index); }
    static Engine::Vector2 At(const Gameplay::WorldItem* item);
    // Analytics events that reached the engine's service, as {"event", "params"} objects.
    std::vector<Engine::Json> Events(const std::string& name) const;
    size_t Played(const char* sound) const;

    ContentFolder content;
    Gameplay::GameplayController* controller = nullptr;
    Gameplay::Levels::LevelSpawner* spawner = nullptr;
    Gameplay::DustBin* bin = nullptr;
    Gameplay::UI::UIMasterCanvas* master = nullptr;
    Gameplay::UI::UIMasterCanvas* popups = nullptr;
    Engine::Camera* camera = nullptr;
    RecordingGameCenter gameCenter;
};

}  // namespace Testing
