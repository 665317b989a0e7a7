#include "menu/ScreenBackground.h"

#include "gameplay/presentation/CoverScale.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"

namespace Menu {

LUGORA_REGISTER_COMPONENT(ScreenBackground);

// A screen may be asked to show a world before its objects have woken up, so the authored
// picture is taken at the first change rather than on waking.
void ScreenBackground::Show(const std::string& path) {
    if (Engine::Image* image = _image.Get()) {
        if (!_authoredKnown) {
            _authored = image->Sprite;
            _authoredKnown = true;
        }
        image->Sprite = path.empty() ? _authored : Engine::Sprite::Load(path);
    }
    CoverParent();
}

// The screen may change shape (a window resized), so the cover is kept every frame.
void ScreenBackground::Update() {
    CoverParent();
}

void ScreenBackground::CoverParent() {
    Engine::Image* image = _image.Get();
    if (image == nullptr || !image->Sprite) {
        return;
    }
    Engine::RectTransform* rect = Engine::RectTransform::Of(image->GetGameObject());
    const Engine::Transform* parent = image->GetGameObject()->GetTransform().Parent();
    const Engine::RectTransform* area =
        parent != nullptr ? Engine::RectTransform::Of(parent->GetGameObject()) : nullptr;
    if (rect == nullptr || area == nullptr) {
        return;
    }
    const Engine::Vector2 native = image->Sprite.NativeSize();
    const float scale = Gameplay::UI::CoverScale(native, area->Size());
    const Engine::Vector2 size{native.x * scale, native.y * scale};
    const Engine::Vector2 centre{0.5f, 0.5f};
    if (rect->AnchorMin() != centre || rect->AnchorMax() != centre) {
        rect->SetAnchorMin(centre);
        rect->SetAnchorMax(centre);
        rect->SetPivot(centre);
        rect->SetAnchoredPosition({});
    }
    if (rect->SizeDelta() != size) {
        rect->SetSizeDelta(size);
    }
}

void ScreenBackground::Fields(Engine::FieldVisitor& v) {
    v.Field("_image", _image);
}

}  // namespace Menu
