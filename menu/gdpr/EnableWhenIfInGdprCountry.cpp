/*
 * Copies the GameRoot region flag to the active state of the assigned object.
 */
#include "menu/gdpr/EnableWhenIfInGdprCountry.h"

#include "gameplay/GameRoot.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

namespace Main::GDPR {

LUGORA_REGISTER_COMPONENT(EnableWhenIfInGdprCountry);

void EnableWhenIfInGdprCountry::OnEnable() {
    if (Engine::GameObject* object = _objectToManipulate.Get()) {
        // The flag works both ways: false also switches off an object that was authored as active.
        object->SetActive(GameRoot::InGDPRCountry);
    }
}

void EnableWhenIfInGdprCountry::Fields(Engine::FieldVisitor& v) {
    v.Field("_objectToManipulate", _objectToManipulate);
}

}  // namespace Main::GDPR
