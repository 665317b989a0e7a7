// An image drawn in neutral greys for it (a round button, say) that takes a destination's
// accent colour as its tint; a world without an accent brings back the authored tint.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace Engine {
class Image;
}

namespace Menu {

class AccentTint : public Engine::Component {
public:
    void Show(const std::optional<Engine::Color>& accent);
    // Every tint of a screen at once; tints that are gone are passed over.
    static void ShowAll(const std::vector<Engine::Ref<AccentTint>>& tints,
                        const std::optional<Engine::Color>& accent);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _image;
    Engine::Color _authored = Engine::Color::White();
    bool _authoredKnown = false;
};

}  // namespace Menu
