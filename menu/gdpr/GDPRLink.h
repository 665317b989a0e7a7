// The privacy window's link to the privacy policy, opened in the system's browser. The
// address is the build's privacy-policy setting unless the screen names one of its own.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Main::GDPR {

class GDPRLink : public Engine::Component {
public:
    // Nothing happens without an address.
    void Open();
    const std::string& Url() const { return _url; }

    void Awake() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::string _url;
};

}  // namespace Main::GDPR
