// Where content sits inside a rectangle: one of nine positions (text in its label, a grid's
// cells in its area).
#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor as fractions of the free space: x from the left, y from the top (0, 0.5, 1).
inline Vector2 AnchorFractions(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::TextAnchor, {Engine::TextAnchor::UpperLeft, "UpperLeft"},
                  {Engine::TextAnchor::UpperCenter, "UpperCenter"},
                  {Engine::TextAnchor::UpperRight, "UpperRight"},
                  {Engine::TextAnchor::MiddleLeft, "MiddleLeft"},
                  {Engine::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {Engine::TextAnchor::MiddleRight, "MiddleRight"},
                  {Engine::TextAnchor::LowerLeft, "LowerLeft"},
                  {Engine::TextAnchor::LowerCenter, "LowerCenter"},
                  {Engine::TextAnchor::LowerRight, "LowerRight"});
