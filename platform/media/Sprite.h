// Sprites: images named by content path (SVG or PNG) with a native size of 100 pixels per
// world unit, a pivot in the middle and an optional slicing border. A file may override
// these in a settings file next to it ("button.svg.json": {"Pivot": [0.5, 0], "Border":
// {"Left": 40, ...}, "PixelsPerUnit": 100}). Vector sprites are rasterized at the pixel size
// the screen needs, so they stay crisp; bitmaps are scaled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/media/CachedAsset.h"
#include "platform/media/SdlHandles.h"

namespace Engine {

// Edges of a sliced sprite in native pixels: they keep their size when the sprite stretches.
struct SpriteBorder {
    float Left = 0.0f;
    float Bottom = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;

    bool IsZero() const { return Left == 0.0f && Bottom == 0.0f && Right == 0.0f && Top == 0.0f; }
    void Fields(FieldVisitor& v) {
        v.Field("Left", Left);
        v.Field("Bottom", Bottom);
        v.Field("Right", Right);
        v.Field("Top", Top);
    }
};

// A linear map from a sprite's native pixels to output pixels, both with y pointing down:
// a point (x, y) goes to (A x + C y, B x + D y). Rasterizing under it turns, mirrors and
// stretches a vector sprite exactly, with every edge anti-aliased at its final size.
struct SpriteTransform {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;

    static SpriteTransform Scale(float scale) { return {scale, 0.0f, 0.0f, scale}; }
    bool IsUpright() const { return B == 0.0f && C == 0.0f && A > 0.0f && D > 0.0f; }
    bool operator==(const SpriteTransform&) const = default;
};

class Sprite : public CachedAsset<Sprite> {
public:
    static constexpr float DefaultPixelsPerUnit = 100.0f;
    // Rasters never grow beyond this on either side.
    static constexpr int MaxRasterSize = 4096;

    Sprite() = default;

    bool IsVector() const;
    // Size in native pixels.
    Vector2 NativeSize() const;
    float PixelsPerUnit() const;
    // Size in world units: the native size over the pixels per unit.
    Vector2 WorldSize() const;
    // The point the sprite is placed by, from the bottom-left corner (0..1 on each side).
    Vector2 Pivot() const;
    const SpriteBorder& Border() const;

    // The box (x and y pointing down) that the native rectangle covers under the transform,
    // relative to where its top-left corner goes.
    static Rect TransformedBounds(Vector2 nativeSize, const SpriteTransform& transform);
    // The next scale at or above `scale` on a ladder of four steps per octave: for sprites
    // whose size changes every frame, so that an animation needs only a few rasters.
    static float CoarseScale(float scale);
    // A new RGBA image of the sprite drawn under the transform, the size of its transformed
    // bounds rounded up; null when that exceeds MaxRasterSize. Bitmaps give their own image
    // whatever the transform (the renderer scales them).
    SurfacePtr Rasterize(const SpriteTransform& transform) const;

    // The shared state behind the handle, defined in the source.
    struct Data;

private:
    friend class CachedAsset<Sprite>;
    explicit Sprite(std::shared_ptr<const AssetRecord> record) : CachedAsset(std::move(record)) {}
    static std::shared_ptr<AssetRecord> LoadRecord(const std::string& contentPath,
                                                   std::string& error);
    const Data* Shared() const;
};

// Content fields: "Sprites/Items/shirt.svg", or null for none.
template <>
struct FieldTraits<Sprite> {
    static void Load(const Json& j, Sprite& v, LoadContext& ctx);
    static Json Dump(const Sprite& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

}  // namespace Engine
