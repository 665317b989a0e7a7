// The banner that announces a level's last-minute items once everything else is packed: it
// fades in, presents each item's picture in turn, fades out and then lets the level go on
// (the caller's completion action puts the items on the board).
#pragma once

#include <functional>
#include <vector>

#include "gameplay/levels/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Graphic.h"
#include "platform/render/Image.h"

namespace Gameplay::Animations {

class LastMinuteItemsAnimation : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.2f;
    static constexpr float SecondsPerItem = 1.6f;

    // Seconds the banner stays for `itemCount` items.
    static constexpr float Duration(int itemCount) {
        return FadeSeconds + SecondsPerItem * static_cast<float>(itemCount) + FadeSeconds;
    }

    bool Visible() const;
    // Presents `items`; `onCompleted` runs once, when the banner closes.
    void Show(std::function<void()> onCompleted, const std::vector<Levels::Level::ItemInfo>& items);
    // Closes the banner and completes it.
    void Hide();
    // Closes the banner without completing it: the play it belonged to is over.
    void Cancel();

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine ShowAnimationCoroutine(std::vector<Levels::Level::ItemInfo> items);
    Engine::Routine AnimateIn(float time);
    Engine::Routine AnimateOut(float time);
    void CollectElements();
    void SetRootActive(bool active);

    Engine::Ref<Engine::GameObject> _root;
    std::vector<Engine::Ref<Engine::Graphic>> _elements;
    std::vector<float> _initialAlphaValues;
    bool _elementsCollected = false;
    Engine::Ref<Engine::Image> _itemImage;
    std::function<void()> _onCompleted;
};

}  // namespace Gameplay::Animations
