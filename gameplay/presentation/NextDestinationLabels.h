// The name of the next destination, shown for a few seconds while the vehicle flies there:
// its labels pop in one after the other, stay, and pop out again.
#pragma once

#include <vector>

#include "gameplay/levels/World.h"
#include "platform/engine/Component.h"
#include "platform/render/Graphic.h"
#include "platform/render/Text.h"

namespace Gameplay::UI {

class NextDestinationLabels : public Engine::Component {
public:
    // Seconds between one label's start and the next one's.
    static constexpr float Stagger = 0.15f;
    static constexpr float PopDuration = 0.3f;

    // Shows the world's name for `duration` seconds, from the start again when the labels
    // are already shown; with no world the labels are hidden.
    void Show(const Levels::World* world, float duration);
    // Stops the labels at once and hides them.
    void Hide();
    bool Visible() const;

    void Start() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Routine ShowForSeconds(float duration);
    void StopTextAnimations();

    Engine::Ref<Engine::GameObject> _root;
    std::vector<Engine::Ref<Engine::Graphic>> _texts;
    Engine::Ref<Engine::Text> _placeNameText;
    Engine::Ref<Engine::Text> _worldNameText;
};

}  // namespace Gameplay::UI
