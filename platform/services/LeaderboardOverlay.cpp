/*
 * Shows the games service's best scores as text on a template-built object. Show either refreshes
 * the open overlay or instantiates the template; OnEnable records the overlay in _current, fills
 * the rows and connects the close button, and OnDisable undoes the recording and the connection.
 */
#include "platform/services/LeaderboardOverlay.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/Button.h"
#include "platform/render/Text.h"
#include "platform/services/GamesService.h"

namespace Engine::Services {

LUGORA_REGISTER_COMPONENT(LeaderboardOverlay);

void LeaderboardOverlay::Show() {
    if (LeaderboardOverlay* open = _current.Get()) {
        open->Refresh();
        return;
    }
    GameObject* root = Instantiate(TemplateRef{Template});
    if (root == nullptr) {
        return;  // the content error is logged
    }
    root->MarkSurvivor();  // stays above the game while it changes screens
}

LeaderboardOverlay* LeaderboardOverlay::Current() {
    return _current.Get();
}

void LeaderboardOverlay::Refresh() {
    if (!_rows) {
        return;
    }
    const auto& titles = GamesService::Config().LeaderboardTitles;
    std::string text;
    for (const auto& board : GamesService::Boards()) {
        auto title = titles.find(board.Id);
        // One line per board, with the id where no title is configured: an untitled "main" with a
        // best of 120 reads "main: 120".
        text += (text.empty() ? "" : "\n") + (title != titles.end() ? title->second : board.Id) +
                ": " + std::to_string(board.Best);
    }
    _rows->SetText(text.empty() ? "No scores yet" : text);
}

void LeaderboardOverlay::Close() {
    Destroy(GetGameObject());
}

void LeaderboardOverlay::OnEnable() {
    _current = this;
    Refresh();
    if (_close) {
        // The handler holds a Ref and tests it, so a click after the overlay is gone does nothing.
        _closeToken = _close->OnClick += [self = Ref<LeaderboardOverlay>(this)] {
            if (self) {
                self->Close();
            }
        };
    }
}

void LeaderboardOverlay::OnDisable() {
    if (_close) {
        _close->OnClick.Remove(_closeToken);
    }
    // A newer overlay may have taken over _current by now, and its entry has to stay.
    if (_current == this) {
        _current = nullptr;
    }
}

void LeaderboardOverlay::Fields(FieldVisitor& v) {
    v.Field("_rows", _rows);
    v.Field("_close", _close);
}

}  // namespace Engine::Services
