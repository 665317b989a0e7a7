// Controls that look or behave differently per platform. This build runs the phone layout of
// the Android store, so each takes its Android face; the other platform's sprites stay
// authored for builds that need them.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"

namespace Engine {
class CanvasScaler;
class Image;
}  // namespace Engine

namespace PlatformBased {

// An image with one sprite per platform, shown at its native size.
class PlatformBasedImage : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Sprite _ios;
    Engine::Sprite _android;
    Engine::Ref<Engine::Image> _imageComponent;
};

// The leaderboard control's icon (its click opens the leaderboards through the root).
class LeaderBoardsButton : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _image;
    Engine::Sprite _iosSprite;
    Engine::Sprite _androidSprite;
};

// Marks content that exists on Android only; on this platform it stays as authored.
class AndroidOnlyElement : public Engine::Component {};

// Scales its canvas by the screen's height on 3:4 screens, where matching the width would
// push the layout off the top and bottom.
class IPadCanvasScaler : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::CanvasScaler> _canvasScaler;
};

// The ad-tracking permission switch of platforms that ask for one; this platform does not,
// so toggling and enabling change nothing.
class AdsTrackingButton : public Engine::Component {
public:
    void Toggle() {}
    void UpdateImage() {}
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _image;
    Engine::Sprite _on;
    Engine::Sprite _off;
};

}  // namespace PlatformBased
