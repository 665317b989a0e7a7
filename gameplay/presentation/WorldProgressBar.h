// The bar of the world's progress: it bounces in, fills from the share of the world's levels
// done before to the share done now, and punches the world's icon at its end when the world
// is complete. The fill never covers the last 15 % of the bar, where the icon sits. The fill
// takes the world's accent colour (its authored colour for a world without one).
#pragma once

#include <functional>

#include "gameplay/levels/LevelsManager.h"
#include "platform/engine/Component.h"
#include "platform/render/Image.h"

namespace Gameplay::UI {

class WorldProgressBar : public Engine::Component {
public:
    // The share of the bar that a finished world fills.
    static constexpr float FullFill = 0.85f;

    // Shares of the world's levels, 0 to 1; `onFinished` (may be empty) once it has filled.
    void Show(float lastProgress, float progress, int levelIndex, std::function<void()> onFinished);
    // Shrinks away and deactivates; nothing happens when it is not shown.
    void Hide();
    bool Visible() const;

    void Awake() override;
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::Image> _fill;
    Engine::Color _authoredFill = Engine::Color::White();
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Levels::LevelsManager> _levels;
};

}  // namespace Gameplay::UI
