/*
 * Fits the game's picture into an output by cutting only one side: the width when the output is
 * too wide, the height when it is too narrow.
 */
#include "platform/render/GameArea.h"

#include <algorithm>
#include <cmath>

namespace Engine {

PixelArea GameArea::Fit(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    int gameWidth = width;
    int gameHeight = height;
    if (aspect > WidestAspect) {
        // For 1920 x 1080 the aspect is about 1.78, so the width becomes 608 (607.5 rounded) and X
        // is 656.
        gameWidth = static_cast<int>(std::lround(height * PillarboxAspect));
    } else if (aspect < NarrowestAspect) {
        gameHeight = static_cast<int>(std::lround(width / NarrowestAspect));
    }
    gameWidth = std::clamp(gameWidth, 1, width);
    gameHeight = std::clamp(gameHeight, 1, height);
    return {(width - gameWidth) / 2, (height - gameHeight) / 2, gameWidth, gameHeight};
}

}  // namespace Engine
