// What the AppLovin MAX stand-in puts on screen: a shown ad as a full-screen panel with a
// countdown and a close button, the banner, the cross-promotion medium rectangle and the
// mediation debugger. A canvas above every other, on a hidden object that survives scene
// changes, brought up to date each frame from what MaxSdk reports.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Engine::Max {

class MaxOverlay : public Component {
public:
    // The one overlay, created on first use; it outlives scene changes.
    static MaxOverlay& Install();

    void Awake() override;
    void Update() override;

private:
    Ref<GameObject> _ad;
    Ref<Text> _adTitle;
    Ref<Text> _adUnit;
    Ref<Text> _adCountdown;
    Ref<GameObject> _banner;
    Ref<Image> _bannerImage;
    Ref<GameObject> _mrec;
    Ref<GameObject> _debugger;
    Ref<Text> _debuggerText;
    std::string _bannerUnit;
};

}  // namespace Engine::Max
