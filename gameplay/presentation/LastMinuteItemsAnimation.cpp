/*
 * Runs a timed banner as one coroutine: Show stores the completion action, activates the root and
 * starts the routine, which fades the collected graphics in, gives each item a slot of
 * SecondsPerItem, fades out and ends in Hide. The stored action decides what closing means: Hide
 * runs it, Cancel drops it. OnEnable has to come before the first Show, since it collects the
 * graphics and the alphas that the fades work on.
 */
#include "gameplay/presentation/LastMinuteItemsAnimation.h"

#include <string>
#include <utility>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/tween/Tweens.h"

namespace Gameplay::Animations {

LUGORA_REGISTER_COMPONENT(LastMinuteItemsAnimation);

using Engine::Ease;
using Engine::Tweens;
using Engine::Vector3;

namespace {

// The picture of an item: the first sprite that its template or one of its children draws,
// read from the template file so that no item (and no collider) is built for it.
const Engine::Json* FindSprite(const Engine::Json& object) {
    // An object's own components are searched before its children, depth first, so a sprite on the
    // parent wins over one on a child. The result points into the parsed document and is valid
    // only as long as that is.
    if (object.contains("components") && object["components"].is_array()) {
        for (const auto& component : object["components"]) {
            if (component.is_object() &&
                component.value("type", Engine::Json()) == "SpriteRenderer" &&
                component.contains("Sprite") && component["Sprite"].is_string()) {
                return &component["Sprite"];
            }
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (const auto& child : object["children"]) {
            if (const Engine::Json* found = child.is_object() ? FindSprite(child) : nullptr) {
                return found;
            }
        }
    }
    return nullptr;
}

Engine::Sprite SpriteOfTemplate(const Engine::TemplateRef& templateRef) {
    std::string error;
    const Engine::Json* document = Engine::SceneLoader::TemplateJson(templateRef.Path, error);
    const Engine::Json* sprite =
        document && document->is_object() ? FindSprite(*document) : nullptr;
    if (!sprite) {
        // The loader's message takes precedence; without one, the template is reported as drawing
        // nothing. Either way the item gets a default sprite and the banner goes on.
        Engine::Log::Error(error.empty() ? templateRef.Path + " draws no sprite" : error);
        return {};
    }
    return Engine::Sprite::Load(sprite->get<std::string>());
}

Engine::Tween Fade(Engine::Graphic* graphic, float alpha, float duration) {
    return Tweens::To(
               graphic, [graphic] { return graphic->Color.a; },
               [graphic](float a) { graphic->Color.a = a; }, alpha, duration)
        .SetEase(Ease::InOutQuad);
}

}  // namespace

void LastMinuteItemsAnimation::Fields(Engine::FieldVisitor& v) {
    v.Field("_root", _root);
    v.Field("_itemImage", _itemImage);
}

void LastMinuteItemsAnimation::OnEnable() {
    if (!_elementsCollected) {
        CollectElements();
    }
    // Enabling only hides: an action still pending from an earlier play never runs here.
    Cancel();
}

// Runs once per component because the fades overwrite Color.a: reading again after a fade-out
// would record 0 as the alpha to return to. Both vectors are filled in step, so index i means the
// same graphic in each.
void LastMinuteItemsAnimation::CollectElements() {
    _elementsCollected = true;
    for (Engine::Graphic* graphic :
         GetGameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        _elements.emplace_back(graphic);
        _initialAlphaValues.push_back(graphic->Color.a);
    }
}

bool LastMinuteItemsAnimation::Visible() const {
    const Engine::GameObject* root = _root.Get();
    return root && root->ActiveSelf();
}

void LastMinuteItemsAnimation::SetRootActive(bool active) {
    if (Engine::GameObject* root = _root.Get()) {
        root->SetActive(active);
    }
}

void LastMinuteItemsAnimation::Show(std::function<void()> onCompleted,
                                    const std::vector<Levels::Level::ItemInfo>& items) {
    _onCompleted = std::move(onCompleted);
    SetRootActive(true);
    StartRoutine(ShowAnimationCoroutine(items));
}

void LastMinuteItemsAnimation::Hide() {
    SetRootActive(false);
    StopAllRoutines();
    // The action leaves _onCompleted before it runs, so a second Hide finds nothing, and the
    // action may itself call Show with a new one.
    if (auto completed = std::exchange(_onCompleted, nullptr)) {
        completed();
    }
}

void LastMinuteItemsAnimation::Cancel() {
    _onCompleted = nullptr;
    SetRootActive(false);
    StopAllRoutines();
}

// The items are taken by value because the coroutine outlives the call to Show, whose reference
// may be gone after the first co_await.
Engine::Routine LastMinuteItemsAnimation::ShowAnimationCoroutine(
    std::vector<Levels::Level::ItemInfo> items) {
    if (Engine::Image* image = _itemImage.Get()) {
        image->GetTransform().SetLocalScale({0, 0, 0});
    }
    co_await AnimateIn(FadeSeconds);
    for (const Levels::Level::ItemInfo& entry : items) {
        if (Engine::Image* image = _itemImage.Get()) {
            // An entry without an Item keeps the picture set before, yet still takes its full
            // slot.
            if (entry.Item) {
                image->Sprite = SpriteOfTemplate(entry.Item->Prefab);
                image->SetNativeSize();
            }
            Engine::Transform& transform = image->GetTransform();
            // Growing for 0.3 s, punching for 1 s and shrinking for 0.3 s add up to 1.6 s, which
            // is SecondsPerItem, so the picture has shrunk away when the next one is due. A change
            // to one of these times needs the same change in the constant.
            Tweens::Scale(transform, {1.5f, 1.5f, 1.5f}, 0.3f)
                .SetEase(Ease::InOutQuad)
                .OnComplete([&transform] {
                    Tweens::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 1.0f, 5, 0.5f)
                        .OnComplete([&transform] {
                            Tweens::Scale(transform, {0, 0, 0}, 0.3f).SetEase(Ease::InOutQuad);
                        });
                });
        }
        // The wait happens even without an image, so the routine keeps to Duration: three items
        // take 0.2 + 3 * 1.6 + 0.2 = 5.2 s.
        co_await Engine::Seconds(SecondsPerItem);
    }
    co_await AnimateOut(FadeSeconds);
    // Hide stops all routines, this one included, so no further step may be placed after it.
    Hide();
}

Engine::Routine LastMinuteItemsAnimation::AnimateIn(float time) {
    for (size_t i = 0; i < _elements.size(); ++i) {
        if (Engine::Graphic* graphic = _elements[i].Get()) {
            graphic->Color.a = 0.0f;
            // Fades to the recorded alpha, so a graphic collected at 0.5 ends at 0.5 and not at 1.
            Fade(graphic, _initialAlphaValues[i], time);
        }
    }
    co_await Engine::Seconds(time);
}

Engine::Routine LastMinuteItemsAnimation::AnimateOut(float time) {
    for (const auto& element : _elements) {
        if (Engine::Graphic* graphic = element.Get()) {
            Fade(graphic, 0.0f, time);
        }
    }
    co_await Engine::Seconds(time);
}

}  // namespace Gameplay::Animations
