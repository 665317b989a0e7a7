// Owns a set of named canvases (the full screens, or the popups) and shows one at a time:
// it finds a canvas by name, hides whatever else it shows, and plays the elements' in and
// out animations. It also owns the audio source through which UI elements click.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/media/audio/AudioClip.h"
#include "platform/media/audio/AudioSource.h"
#include "ui/UIAttachedCanvas.h"
#include "ui/UICanvas.h"

namespace Gameplay::UI {

// SingleSync hides the visible canvases one after another before the new one comes in;
// SingleAsync starts hiding them all and brings the new one in at once.
enum class ShowCanvasMode { SingleSync = 0, SingleAsync = 1 };

class UIMasterCanvas : public Engine::Component {
public:
    bool AnyCanvasVisible() const;
    // The canvases that can be shown by name and are visible now, in hierarchy order.
    std::vector<UICanvas*> VisibleCanvases() const;
    // The canvases that can be shown by name, in hierarchy order.
    const std::vector<Engine::Ref<UICanvas>>& Canvases() const { return _canvases; }

    // Shows the first canvas (in hierarchy order) with this name and hides every other one;
    // the latest request wins over one still running.
    void Show(const std::string& canvasName, ShowCanvasMode mode = ShowCanvasMode::SingleSync);
    void HideAll();
    // A new list of the visible canvases that are not attached ones, in list order.
    std::vector<UICanvas*> FindVisibleCanvases() const;

    Engine::Routine ShowCanvasRoutine(Engine::Ref<UICanvas> canvas, ShowCanvasMode mode);
    Engine::Routine HideCanvasRoutine(Engine::Ref<UICanvas> canvas);
    // Activates each one and starts its show on this master canvas, without waiting.
    void ShowAttachedCanvases(const std::vector<Engine::Ref<UIAttachedCanvas>>& canvases);

    // One UI sound at a time: a new one cuts off the one still playing.
    void PlayAudioClip(const Engine::AudioClip& clip);

    // Finds the canvases again and hides them all.
    void OnEnable() override;
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<UICanvas>> _canvases;
    std::vector<Engine::Ref<UIAttachedCanvas>> _attachedCanvases;
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace Gameplay::UI

LUGORA_ENUM_NAMES(Gameplay::UI::ShowCanvasMode,
                  {Gameplay::UI::ShowCanvasMode::SingleSync, "SingleSync"},
                  {Gameplay::UI::ShowCanvasMode::SingleAsync, "SingleAsync"});
