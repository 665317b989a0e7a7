// The consent window's pages: exactly one is shown at a time, the first whenever the pages
// come back on screen.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Main::GDPR {

class GDPRPages : public Engine::Component {
public:
    // A page outside 0 to the number of pages - 1 is ignored.
    void SetPage(int page);
    int Current() const { return _current; }
    int PageCount() const { return static_cast<int>(_pages.size()); }

    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> _pages;
    int _current = 0;
};

}  // namespace Main::GDPR
