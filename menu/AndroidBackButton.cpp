/*
 * Orders the back-key handlers by a shared counter: enabling one raises it, disabling one lowers
 * it, and a handler fires its event only while its own layer equals the counter. Exit is offered
 * to UI events by name and asks for confirmation before quitting.
 */
#include "menu/AndroidBackButton.h"

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/services/Application.h"
#include "platform/services/NativeDialog.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(AndroidBackButton);

namespace {

// The names given here are how a UI event finds Exit.
[[maybe_unused]] const bool exitRegistered = Gameplay::UI::UIMethods::Register<AndroidBackButton>(
    "AndroidBackButton", "Exit",
    [](AndroidBackButton& button, const std::string&) { button.Exit(); });

}  // namespace

void AndroidBackButton::OnEnable() {
    if (_resetLayers) {
        // Resetting also discards counts left by handlers that were enabled before.
        _layer = 0;
        _currentLayerGlobal = 0;
    } else {
        // From a counter of 0, a first popup takes layer 1 and a second layer 2; disabling the
        // second brings the counter back to 1, the first one's layer.
        _layer = ++_currentLayerGlobal;
    }
    Engine::Log::Info("Layer: " + std::to_string(_layer) +
                      "; Global: " + std::to_string(_currentLayerGlobal));
}

void AndroidBackButton::OnDisable() {
    // Handlers disabled out of order would otherwise drive the layer below zero.
    if (_currentLayerGlobal > 0) {
        --_currentLayerGlobal;
    }
    Engine::Log::Info("Global Layer: " + std::to_string(_currentLayerGlobal));
}

void AndroidBackButton::Update() {
    // A native dialog on screen takes the key itself.
    if (Engine::Input::BackPressed() && _layer == _currentLayerGlobal &&
        !Engine::Services::NativeDialog::IsModal()) {
        OnClicked.Invoke();
    }
}

void AndroidBackButton::Exit() {
    // The labels are set before the dialog is shown.
    Engine::Services::NativeDialog::SetButtonLabels(ConfirmLabel, CancelLabel, CloseLabel);
    Engine::Services::NativeDialog::ShowSelectDialog(ExitMessage, [](bool confirmed) {
        Engine::Log::Info("Response");
        if (confirmed) {
            Engine::Application::Quit();
        }
    });
    Engine::Log::Info("Trying to quit the application!");
}

void AndroidBackButton::Fields(Engine::FieldVisitor& v) {
    v.Field("OnClicked", OnClicked);
    v.Field("_resetLayers", _resetLayers);
    v.Field("_layer", _layer);
}

}  // namespace Menu
