// Shows its object's content only where consent rules apply to the player (a privacy control,
// for example). Decided each time it is enabled: a region answer that arrives later counts from
// the next enable on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Main::GDPR {

class EnableWhenIfInGdprCountry : public Engine::Component {
public:
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::GameObject> _objectToManipulate;
};

}  // namespace Main::GDPR
