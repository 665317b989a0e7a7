// Where the game's picture lies in a window of any shape. The game is laid out for portrait
// phones and tablets, from the tallest phones (9:19.5) to tablets (3:4); a window outside that
// range shows the game at its own shape between bars instead of stretching its layout: the
// 9:16 game between side bars in a wide (landscape) window, the 9:19.5 game between bars
// above and below in an even taller one.
#pragma once

namespace Engine {

struct PixelArea {
    int X = 0;  // from the output's left edge
    int Y = 0;  // from the output's top edge
    int Width = 0;
    int Height = 0;

    constexpr bool operator==(const PixelArea&) const = default;
};

class GameArea {
public:
    static constexpr double WidestAspect = 3.0 / 4.0;
    static constexpr double NarrowestAspect = 9.0 / 19.5;
    // The shape a window wider than WidestAspect shows the game at.
    static constexpr double PillarboxAspect = 9.0 / 16.0;

    // The centred part of a `width` x `height` output that the game draws into (at least one
    // pixel each way).
    static PixelArea Fit(int width, int height);
};

}  // namespace Engine
