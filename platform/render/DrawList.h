// One frame as a list of tinted, textured quads and triangles in screen pixels (origin
// bottom-left): the world sprites by sorting order, then farther first; then the screen
// canvases by sorting order and hierarchy order. It is built from the scene and knows
// nothing of the renderer that executes it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/media/Sprite.h"
#include "platform/media/TextImage.h"

namespace Engine {

class Camera;

struct DrawVertex {
    Vector2 Position;  // screen pixels, origin bottom-left
    Vector2 Uv;        // 0..1 across the image, v from its top
};

// What a command samples: nothing (a solid colour), a sprite raster or a text image.
struct DrawTexture {
    enum class Kind { None, Sprite, Text };
    Kind Type = Kind::None;
    Engine::Sprite Image;
    // The raster of the sprite: a plain scale, or the whole way it is shown (turned,
    // mirrored, stretched) when that holds still.
    SpriteTransform Transform;
    // Sliced sprites holding still are made at their drawn size in pixels: the raster's
    // border, at its scale, kept around a stretched middle. Zero: not sliced.
    int SlicedWidth = 0;
    int SlicedHeight = 0;
    SpriteBorder SlicedBorder;  // pixels of the drawn image
    std::shared_ptr<const TextImage> Text;
    // Multiplied into the image when it is made, for tints that hold still.
    Color Tint = Color::White();
    // The way the sprite is shown is changing: a raster of it at a near scale serves as well
    // (it is stretched into the quad), so that an animation makes few rasters.
    bool Changing = false;
};

// An axis-aligned screen rectangle that drawing is limited to.
struct ClipRect {
    bool Enabled = false;
    Rect Area;

    ClipRect Intersect(const Rect& other) const;
    bool Contains(Vector2 point) const { return !Enabled || Area.Contains(point); }
};

struct DrawCommand {
    const Component* Source = nullptr;
    DrawTexture Texture;
    Color Tint = Color::White();
    // Four vertices (bottom-left, bottom-right, top-right, top-left) or a list of triangles.
    bool IsQuad = true;
    std::uint32_t FirstVertex = 0;
    std::uint32_t VertexCount = 0;
    ClipRect Clip;
};

class DrawList {
public:
    // Rebuilds the list from the active scene for a screen of this size.
    void Build(int width, int height);
    void Clear();

    int Width() const { return _width; }
    int Height() const { return _height; }
    Color Background() const { return _background; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    std::span<const DrawVertex> VerticesOf(const DrawCommand& command) const {
        return {_vertices.data() + command.FirstVertex, command.VertexCount};
    }

    // For drawable components. A quad's corners are bottom-left, bottom-right, top-right,
    // top-left; `uv` is the part of the image it shows (x, y from the image's top-left).
    void AddQuad(const Component* source, const DrawTexture& texture, const Vector2 corners[4],
                 const Rect& uv, const Color& tint, const ClipRect& clip);
    void AddTriangles(const Component* source, const DrawTexture& texture,
                      std::span<const DrawVertex> vertices, const Color& tint,
                      const ClipRect& clip);

    // A sprite shown in a quad (corners as for AddQuad, `uv` a part of it). Once the way it is
    // shown holds still for a few frames, it is rasterized exactly that way and copied pixel
    // for pixel; while it changes, a raster of a scale on a coarse ladder is stretched into
    // the quad, so that an animation makes few rasters.
    void AddSprite(const Component* source, int part, const Sprite& sprite,
                   const Vector2 corners[4], const Rect& uv, const Color& tint,
                   const ClipRect& clip);
    // The texture that a sprite shown in this quad is drawn with once the way it is shown has
    // held still: for making it ahead of time.
    static DrawTexture HeldTexture(const Sprite& sprite, const Vector2 corners[4],
                                   const Color& tint);
    // A sliced sprite filling an upright rectangle: `border` is the size of its edges in
    // screen pixels (left, bottom, right, top), `scale` the screen pixels per native pixel of
    // the edges. False when it is not upright, so that the caller draws the nine parts.
    bool AddSlicedSprite(const Component* source, const Sprite& sprite, const Vector2 corners[4],
                         const SpriteBorder& border, float scale, const Color& tint,
                         const ClipRect& clip);
    // The pixel scale for text shown at `scale`: exact once it holds still, on the coarse
    // ladder while it changes.
    float TextScale(const Component* source, float scale);
    // The tint to draw `texture` with: a tint that holds still goes into the texture itself
    // (copies of tinted images are much faster than tinting them each frame in software).
    Color BakeTint(const Component* source, int part, DrawTexture& texture, const Color& tint);

private:
    struct SizeHistory {
        std::uint64_t Last = 0;
        int StableFrames = 0;
        std::uint64_t SeenFrame = 0;
        // Whether it has changed since it was first seen, and whether its last rest between
        // changes was too short to be one (it swings to and fro).
        bool Moved = false;
        bool Swinging = false;
    };
    // Whether the value drawn for one part of a source has held for a few frames (or is new;
    // for one that keeps swinging to and fro, for half a second).
    bool HoldsStill(const Component* source, int part, std::uint64_t value);
    bool Visible(const Vector2* points, size_t count, const ClipRect& clip) const;
    void AddSprites(const Camera& camera);
    void AddCanvases();

    int _width = 0;
    int _height = 0;
    Color _background = Color::Black();
    std::vector<DrawCommand> _commands;
    std::vector<DrawVertex> _vertices;
    std::unordered_map<std::uint64_t, SizeHistory> _history;
    std::uint64_t _frame = 0;
};

}  // namespace Engine
