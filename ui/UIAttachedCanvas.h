// A canvas that is never shown by name: it goes along with the canvases that list it in
// their AttachedCanvases (a shared header, a backdrop) and is shown and hidden with them.
#pragma once

#include "ui/UICanvas.h"

namespace Gameplay::UI {

class UIAttachedCanvas : public UICanvas {};

}  // namespace Gameplay::UI
