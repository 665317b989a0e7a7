/*
 * Applies the platform's look when a control is enabled: two components put their Android sprite
 * on an image, and one changes how its canvas scales on iPad-shaped screens. The components share
 * no state and each works only on the references authored for it, skipping an image or scaler that
 * is missing.
 */
#include "menu/PlatformControls.h"

#include <string>

#include "gameplay/GameRoot.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Image.h"
#include "ui/UIEvent.h"

namespace PlatformBased {

LUGORA_REGISTER_COMPONENT(PlatformBasedImage);
LUGORA_REGISTER_COMPONENT(LeaderBoardsButton);
LUGORA_REGISTER_COMPONENT(AndroidOnlyElement);
LUGORA_REGISTER_COMPONENT(AdsTrackingButton);
LUGORA_REGISTER_COMPONENT(IPadCanvasScaler);

namespace {

// The handler stays registered under its name although Toggle has an empty body.
[[maybe_unused]] const bool toggleRegistered = Gameplay::UI::UIMethods::Register<AdsTrackingButton>(
    "AdsTrackingButton", "Toggle",
    [](AdsTrackingButton& button, const std::string&) { button.Toggle(); });

}  // namespace

void PlatformBasedImage::OnEnable() {
    // An authored reference wins; otherwise the image on this same object is looked up and kept
    // for later enables.
    if (!_imageComponent) {
        _imageComponent = GetGameObject()->GetComponent<Engine::Image>();
    }
    if (Engine::Image* image = _imageComponent.Get()) {
        image->Sprite = _android;
        // Must follow the sprite change, since the native size is taken from the sprite.
        image->SetNativeSize();
    }
}

void PlatformBasedImage::Fields(Engine::FieldVisitor& v) {
    v.Field("_ios", _ios);
    v.Field("_android", _android);
    v.Field("_imageComponent", _imageComponent);
}

void LeaderBoardsButton::OnEnable() {
    if (Engine::Image* image = _image.Get()) {
        image->Sprite = _androidSprite;
    }
}

void LeaderBoardsButton::Fields(Engine::FieldVisitor& v) {
    v.Field("_image", _image);
    v.Field("_iosSprite", _iosSprite);
    v.Field("_androidSprite", _androidSprite);
}

void IPadCanvasScaler::OnEnable() {
    // On other screens the authored match value is left alone.
    if (Engine::CanvasScaler* scaler = _canvasScaler.Get(); scaler && Main::GameRoot::IsIPad()) {
        scaler->MatchWidthOrHeight = 1.0f;
    }
}

void IPadCanvasScaler::Fields(Engine::FieldVisitor& v) {
    v.Field("_canvasScaler", _canvasScaler);
}

void AdsTrackingButton::Fields(Engine::FieldVisitor& v) {
    v.Field("_image", _image);
    v.Field("_on", _on);
    v.Field("_off", _off);
}

}  // namespace PlatformBased
