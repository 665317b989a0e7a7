/*
 * Drives one coroutine and a staggered set of scale tweens that pop the labels in and out. Show
 * and Hide both stop the running coroutine first; the tweens run apart from it and are killed
 * separately, through each text's transform. Start keeps the root hidden until a Show.
 */
#include "gameplay/presentation/NextDestinationLabels.h"

#include "localization/LocalizationSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::UI {

LUGORA_REGISTER_COMPONENT(NextDestinationLabels);

void NextDestinationLabels::Start() {
    if (_root) {
        _root->SetActive(false);
    }
}

bool NextDestinationLabels::Visible() const {
    return _root && _root->ActiveInHierarchy();
}

void NextDestinationLabels::Show(const Levels::World* world, float duration) {
    StopAllRoutines();
    if (world == nullptr) {
        if (_root) {
            _root->SetActive(false);
        }
        return;
    }
    StartRoutine(ShowForSeconds(duration));
    if (_placeNameText) {
        _placeNameText->SetText(
            Localization::LocalizationSystem::GetTextValue(world->WorldNameLocalizationKey));
    }
    if (_worldNameText) {
        _worldNameText->SetText("");
    }
}

void NextDestinationLabels::Hide() {
    StopAllRoutines();
    StopTextAnimations();
    if (_root) {
        _root->SetActive(false);
    }
}

void NextDestinationLabels::StopTextAnimations() {
    for (const auto& text : _texts) {
        if (text) {
            Engine::Tweens::Kill(text->GetTransform());
        }
    }
}

Engine::Routine NextDestinationLabels::ShowForSeconds(float duration) {
    // A show started again must not be fought by the pops of the one before.
    StopTextAnimations();
    if (_root) {
        _root->SetActive(true);
    }
    // The delay follows the index, so a missing text leaves a gap and does not pull the others
    // forward: the third starts at 2 * 0.15 = 0.3 s and is full size at 0.6 s.
    for (size_t i = 0; i < _texts.size(); ++i) {
        if (Engine::Graphic* text = _texts[i].Get()) {
            text->GetTransform().SetLocalScale({});
            Engine::Tweens::Scale(text->GetTransform(), Engine::Vector3::One(), PopDuration)
                .SetEase(Engine::Ease::InOutBounce)
                .SetDelay(static_cast<float>(i) * Stagger);
        }
    }
    // Counted from the start of the pop-in, so the labels stand still for less than this duration.
    co_await Engine::Seconds(duration);
    for (size_t i = 0; i < _texts.size(); ++i) {
        if (Engine::Graphic* text = _texts[i].Get()) {
            text->GetTransform().SetLocalScale(Engine::Vector3::One());
            Engine::Tweens::Scale(text->GetTransform(), {}, PopDuration)
                .SetEase(Engine::Ease::InOutQuad)
                .SetDelay(static_cast<float>(i) * Stagger);
        }
    }
    // Covers the last pop-out with one Stagger to spare: for two texts the wait is 2 * 0.15 + 0.3
    // = 0.6 s, while the last one ends at 0.45 s. Hiding the root too early would cut it off.
    co_await Engine::Seconds(static_cast<float>(_texts.size()) * Stagger + PopDuration);
    if (_root) {
        _root->SetActive(false);
    }
}

void NextDestinationLabels::Fields(Engine::FieldVisitor& v) {
    v.Field("_root", _root);
    v.Field("_texts", _texts);
    v.Field("_placeNameText", _placeNameText);
    v.Field("_worldNameText", _worldNameText);
}

}  // namespace Gameplay::UI
