// The device's back key (Escape or the mouse's back button on the desktop) for screens and
// popups. Every handler takes the next layer when it is enabled; only the one on the top
// layer reacts, so the popup opened last closes first and the screen beneath reacts once it
// is gone. A handler that resets the layers (the home screen) becomes the bottom layer.
#pragma once

#include "platform/engine/Component.h"
#include "ui/UIEvent.h"

namespace Menu {

class AndroidBackButton : public Engine::Component {
public:
    static constexpr const char* ConfirmLabel = "Yes";
    static constexpr const char* CancelLabel = "Cancel";
    static constexpr const char* CloseLabel = "Close";
    static constexpr const char* ExitMessage = "Are you sure";

    Gameplay::UI::UIEvent OnClicked;

    // Asks the player in the native dialog whether to quit, and quits on "Yes".
    void Exit();

    int Layer() const { return _layer; }
    static int CurrentLayerGlobal() { return _currentLayerGlobal; }
    // Back at layer 0 (a new run, tests).
    static void ResetGlobalLayer() { _currentLayerGlobal = 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    int _layer = 0;
    bool _resetLayers = false;
    static inline int _currentLayerGlobal = 0;
};

}  // namespace Menu
