// The games service's leaderboard screen as the desktop shows it: an overlay above the game
// listing the best score on every board, closed by a tap anywhere.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Engine::Services {

class LeaderboardOverlay : public Component {
public:
    static constexpr const char* Template = "templates/Services/LeaderboardOverlay.json";

    // Opens the overlay, or brings the open one up to date.
    static void Show();
    // The open overlay, or null.
    static LeaderboardOverlay* Current();

    void Refresh();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    Ref<Text> _rows;
    Ref<Button> _close;
    Event<>::Token _closeToken = 0;
    static inline Ref<LeaderboardOverlay> _current;
};

}  // namespace Engine::Services
