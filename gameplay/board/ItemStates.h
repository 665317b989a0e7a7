// Where an item stands: loose, packed correctly, or touching a bag's edge / lying on another item.
#pragma once

#include "platform/engine/Fields.h"

namespace Gameplay {

enum class ItemStates { Normal = 0, Good = 1, Bad = 2 };

}  // namespace Gameplay

LUGORA_ENUM_NAMES(Gameplay::ItemStates, {Gameplay::ItemStates::Normal, "Normal"},
                  {Gameplay::ItemStates::Good, "Good"}, {Gameplay::ItemStates::Bad, "Bad"});
