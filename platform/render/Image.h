// A canvas image: a sprite (or a plain colour rectangle without one) drawn in its rectangle,
// tinted by its colour. Simple images stretch; sliced images keep the sprite's border at
// its native size and stretch the middle (rounded buttons of any size); filled images show
// part of the sprite: horizontally, vertically or radially by the fill amount.
#pragma once

#include "platform/media/Sprite.h"
#include "platform/render/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Fill origins: Horizontal (Left, Right), Vertical (Bottom, Top), Radial360 (Bottom,
    // Right, Top, Left: where the filled arc starts).
    static constexpr int OriginLeft = 0;
    static constexpr int OriginRight = 1;
    static constexpr int OriginBottom = 0;
    static constexpr int OriginTop = 1;
    static constexpr int RadialOriginBottom = 0;
    static constexpr int RadialOriginRight = 1;
    static constexpr int RadialOriginTop = 2;
    static constexpr int RadialOriginLeft = 3;

    Engine::Sprite Sprite;
    ImageType Type = ImageType::Simple;
    Engine::FillMethod FillMethod = Engine::FillMethod::Radial360;
    int FillOrigin = 0;
    bool FillClockwise = true;
    float FillAmount = 1.0f;
    // Simple and filled images keep the sprite's proportions inside the rectangle.
    bool PreserveAspect = false;

    // Sizes the rectangle to the sprite's native size (anchors collapsed to their minimum).
    void SetNativeSize();

    void Draw(DrawList& list, const ClipRect& clip) override;
    void Fields(FieldVisitor& v) override;

private:
    void DrawSliced(DrawList& list, const ClipRect& clip, const Engine::Rect& rect);
    void DrawFilled(DrawList& list, const ClipRect& clip, const Engine::Rect& rect);
    void DrawRadial(DrawList& list, const ClipRect& clip, const Engine::Rect& rect);
    Engine::Rect AspectRect(const Engine::Rect& rect) const;
    // Local rectangle corners to screen: bottom-left, bottom-right, top-right, top-left.
    void ToScreen(const Engine::Rect& local, Vector2 out[4]) const;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::ImageType, {Engine::ImageType::Simple, "Simple"},
                  {Engine::ImageType::Sliced, "Sliced"}, {Engine::ImageType::Filled, "Filled"});
LUGORA_ENUM_NAMES(Engine::FillMethod, {Engine::FillMethod::Horizontal, "Horizontal"},
                  {Engine::FillMethod::Vertical, "Vertical"},
                  {Engine::FillMethod::Radial360, "Radial360"});
