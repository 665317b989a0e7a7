// The root of the game scene: fills the accessors of GameRoot from the scene, starts the
// services around the game when enabled, and decides once per launch whether the player starts
// in the first level or on the home screen.
#pragma once

#include "gameplay/GameRoot.h"

namespace Main {

class Game : public GameRoot {
public:
    static constexpr const char* FirstBootKey = "lugora_first_boot";

    // Starts the saved level (the home screen's play control).
    void StartLastLevel() override;
    // Opens the privacy-consent window (the settings screen's privacy control).
    void ShowGdprWindow();
    // Starts a level through the gameplay controller.
    void StartLevel(int index) override;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Main
