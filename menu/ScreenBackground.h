// A full-screen picture that covers its screen whole, keeping its proportions: on a screen of
// another shape than the picture's own it is cut evenly at two opposite edges, never stretched.
// The home screen and the levels view put their destination's picture in; an empty path
// brings back the one the screen was authored with.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/media/Sprite.h"

namespace Engine {
class Image;
}

namespace Menu {

class ScreenBackground : public Engine::Component {
public:
    void Show(const std::string& path);

    void Update() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    void CoverParent();

    Engine::Ref<Engine::Image> _image;
    Engine::Sprite _authored;
    bool _authoredKnown = false;
};

}  // namespace Menu
