/*
 * Turns the active scene into draw commands that index one shared vertex array. Build empties the
 * list, adds the main camera's sprites, then has each canvas graphic append itself; AddQuad and
 * AddTriangles drop shapes outside the screen or clip. AddSprite, AddSlicedSprite, TextScale and
 * BakeTint ask HoldsStill whether a value has stopped changing, and pick exact or coarse drawing
 * by the answer. That history outlives Clear and is counted in frames, which advance once per
 * Build.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"

namespace Engine {

namespace {

// Frames a way of drawing must hold before it is rasterized exactly that way.
constexpr int StableFramesForExactSize = 3;
// A way of drawing that changed, held for fewer frames than this and changed again belongs to
// an animation that swings back and forth (a pulse pauses at every turn): from then on it must
// hold this long before it counts as still, so that each turn does not make a raster of its
// own while the coarse rasters it already has serve.
constexpr int FramesOfARealRest = 30;

// Transforms and scales are kept to 1/4096, so that one held still keeps its raster.
float Quantize(float v) {
    // For example 0.3 becomes 1229/4096, about 0.30005. Rounding noise in the corners of a resting
    // object is mostly smaller than a step and so disappears here.
    return std::round(v * 4096.0f) / 4096.0f;
}

SpriteTransform Quantize(const SpriteTransform& t) {
    return {Quantize(t.A), Quantize(t.B), Quantize(t.C), Quantize(t.D)};
}

// Values are hashed in steps of 1/4096, so 0.5 enters as 2048 and differences below a step are
// usually not seen as a change. The signed cast comes first because converting a negative float
// straight to an unsigned type is undefined.
std::uint64_t Mix(std::uint64_t hash, float value) {
    const auto bits =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(value * 4096.0f)));
    return (hash ^ bits) * 1099511628211ull;
}

// The result depends on the order of the values, so a caller must list them the same way every
// frame.
std::uint64_t Hash(std::initializer_list<float> values) {
    std::uint64_t hash = 14695981039346656037ull;
    for (float v : values) {
        hash = Mix(hash, v);
    }
    return hash;
}

// Rounds each channel to the nearest 1/255 after clamping, so that colours equal in 8 bits compare
// equal: 0.5 gives 128/255. A fade too slow to move a byte therefore counts as still.
Color ToBytes(const Color& c) {
    auto q = [](float v) { return std::round(Mathf::Clamp01(v) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// How a sprite in a quad is shown: native pixels (y down from the top-left corner) to screen
// pixels, kept to 1/4096.
SpriteTransform ShownTransform(Vector2 native, const Vector2 corners[4]) {
    // Corner 3 is the top-left, the origin of native pixels. Screen y points up, hence the negated
    // y parts: a 100 by 50 sprite shown at 200 by 100 has across (2, 0) and down (0, -2), giving A
    // = 2 and D = 2. Both native sides must be nonzero.
    const Vector2 across = (corners[2] - corners[3]) / native.x;
    const Vector2 down = (corners[0] - corners[3]) / native.y;
    SpriteTransform shown = Quantize(SpriteTransform{across.x, -across.y, down.x, -down.y});
    // At a scale of 1.234, a sprite 100 pixels wide would cover about 123.4 pixels; it is snapped
    // to 123, so A becomes 1.23. Mirrored sprites keep their negative sign through the rounding.
    if (shown.B == 0.0f && shown.C == 0.0f) {
        // Upright: a whole number of pixels each way, so that edges end on pixel boundaries
        // (and an opaque sprite stays opaque).
        shown.A = std::round(native.x * shown.A) / native.x;
        shown.D = std::round(native.y * shown.D) / native.y;
    }
    return shown;
}

}  // namespace

// A disabled clip has no limit, so the result is the other rectangle alone. Without overlap the
// size is held at zero instead of going negative: x from 0 to 100 against 150 to 200 gives x0 =
// 150, x1 = 100 and width 0.
ClipRect ClipRect::Intersect(const Rect& other) const {
    if (!Enabled) {
        return {true, other};
    }
    const float x0 = std::max(Area.x, other.x);
    const float y0 = std::max(Area.y, other.y);
    const float x1 = std::min(Area.xMax(), other.xMax());
    const float y1 = std::min(Area.yMax(), other.yMax());
    return {true, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)}};
}

// Leaves the history, the frame counter, the screen size and the background alone; the vectors
// keep their capacity for the next frame.
void DrawList::Clear() {
    _commands.clear();
    _vertices.clear();
}

void DrawList::Build(int width, int height) {
    // Must advance before anything is added: HoldsStill compares it with SeenFrame to count each
    // value once per frame.
    ++_frame;
    Clear();
    _width = width;
    _height = height;
    Camera* camera = Camera::Main();
    // Without a camera the world sprites are skipped, but the canvases are still drawn, over
    // black.
    _background = camera ? camera->BackgroundColor : Color::Black();
    if (camera != nullptr) {
        AddSprites(*camera);
    }
    // Pruning has to follow both passes, since they refresh the entries in use. An entry last seen
    // in frame 10 survives frames 11 and 12 and goes in 13; what is shown after that counts as
    // new.
    AddCanvases();
    // Forget the sizes of whatever was not drawn lately.
    std::erase_if(_history, [&](const auto& entry) { return entry.second.SeenFrame + 2 < _frame; });
}

void DrawList::AddSprites(const Camera& camera) {
    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* renderer : Scene::Active().FindObjectsOfType<SpriteRenderer>()) {
        // A fully transparent sprite can be dropped together with its shadow, because the shadow's
        // alpha is multiplied by the sprite's.
        if (renderer->Sprite && renderer->Color.a > 0.0f) {
            sprites.push_back(renderer);
        }
    }
    // Lower orders first; within an order the farther (larger z) first, so nearer covers it.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         // The sort is stable, so renderers equal in both order and z keep the
                         // order in which they were found.
                         if (a->SortingOrder != b->SortingOrder) {
                             return a->SortingOrder < b->SortingOrder;
                         }
                         return a->GetTransform().Position().z > b->GetTransform().Position().z;
                     });
    for (SpriteRenderer* renderer : sprites) {
        Vector3 world[4];
        renderer->GetWorldCorners(world);
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            screen[i] = camera.WorldToScreenPoint(world[i]).XY();
        }
        // A flip swaps the corners, so that the raster itself is mirrored.
        if (renderer->FlipX) {
            // Exchanges left and right (0 with 1, 3 with 2), so the top edge runs the other way
            // and the transform derived from it is mirrored.
            std::swap(screen[0], screen[1]);
            std::swap(screen[2], screen[3]);
        }
        if (renderer->FlipY) {
            std::swap(screen[0], screen[3]);
            std::swap(screen[1], screen[2]);
        }
        // The shadow goes in first so that the sprite covers it. It uses part 2 because AddSprite
        // takes two history slots, part and part + 1: the sprite has 0 and 1, the shadow 2 and 3.
        if (renderer->ShadowColor.a > 0.0f) {
            Color shadow = renderer->ShadowColor;
            shadow.a *= renderer->Color.a;
            const Vector3 offset{renderer->ShadowOffset.x, renderer->ShadowOffset.y, 0.0f};
            // The offset is in world units; projecting a point with and without it gives the shift
            // in pixels. One shift serves all four corners, so the shadow keeps the sprite's exact
            // shape.
            const Vector2 shift = camera.WorldToScreenPoint(world[0] + offset).XY() -
                                  camera.WorldToScreenPoint(world[0]).XY();
            Vector2 shadowCorners[4];
            for (int i = 0; i < 4; ++i) {
                shadowCorners[i] = screen[i] + shift;
            }
            AddSprite(renderer, 2, renderer->Sprite, shadowCorners, {0.0f, 0.0f, 1.0f, 1.0f},
                      shadow, ClipRect{});
        }
        AddSprite(renderer, 0, renderer->Sprite, screen, {0.0f, 0.0f, 1.0f, 1.0f}, renderer->Color,
                  ClipRect{});
    }
}

void DrawList::AddCanvases() {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        // Each graphic is handed this list to append to, so the order of the visit becomes the
        // order of drawing.
        canvas->VisitGraphics(
            [this](Graphic& graphic, const ClipRect& clip) { graphic.Draw(*this, clip); });
    }
}

// Tests the bounding box of the points, so a turned shape whose box overlaps the area is kept even
// if the shape itself misses it. Needs at least one point. The strict comparisons reject shapes
// that merely touch the edge and those with no width or height.
bool DrawList::Visible(const Vector2* points, size_t count, const ClipRect& clip) const {
    float x0 = points[0].x;
    float x1 = points[0].x;
    float y0 = points[0].y;
    float y1 = points[0].y;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    Rect area{0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    if (clip.Enabled) {
        area = ClipRect{true, area}.Intersect(clip.Area).Area;
    }
    return x1 > area.x && x0 < area.xMax() && y1 > area.y && y0 < area.yMax() && x1 > x0 && y1 > y0;
}

void DrawList::AddQuad(const Component* source, const DrawTexture& texture,
                       const Vector2 corners[4], const Rect& uv, const Color& tint,
                       const ClipRect& clip) {
    if (!Visible(corners, 4, clip)) {
        return;
    }
    // The first vertex is stored as an index, taken before the pushes, so it stays valid when the
    // vector reallocates.
    DrawCommand command{source, texture, tint, true, static_cast<std::uint32_t>(_vertices.size()),
                        4,      clip};
    // v runs down from the image's top while screen y runs up, so the bottom corners take
    // uv.yMax(): for a whole image, the bottom-left corner gets (0, 1).
    _vertices.push_back({corners[0], {uv.x, uv.yMax()}});
    _vertices.push_back({corners[1], {uv.xMax(), uv.yMax()}});
    _vertices.push_back({corners[2], {uv.xMax(), uv.y}});
    _vertices.push_back({corners[3], {uv.x, uv.y}});
    _commands.push_back(std::move(command));
}

void DrawList::AddTriangles(const Component* source, const DrawTexture& texture,
                            std::span<const DrawVertex> vertices, const Color& tint,
                            const ClipRect& clip) {
    // Also keeps an empty span away from Visible, which reads the first point unconditionally.
    if (vertices.size() < 3) {
        return;
    }
    std::vector<Vector2> points;
    points.reserve(vertices.size());
    for (const DrawVertex& v : vertices) {
        points.push_back(v.Position);
    }
    if (!Visible(points.data(), points.size(), clip)) {
        return;
    }
    // Vertices beyond the last full triangle are left out: 7 given means 6 stored.
    DrawCommand command{source,
                        texture,
                        tint,
                        false,
                        static_cast<std::uint32_t>(_vertices.size()),
                        static_cast<std::uint32_t>(vertices.size() / 3 * 3),
                        clip};
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.begin() + command.VertexCount);
    _commands.push_back(std::move(command));
}

// Counts the frames in which a key's value stayed the same. A value that changes in frame 10 sets
// the count to 0, and frames 11, 12 and 13 bring it to 3, when it is still again. Further calls
// for the same key in one frame do not count and get the same answer.
bool DrawList::HoldsStill(const Component* source, int part, std::uint64_t value) {
    // The shift frees three low bits for the part, so parts must lie between 0 and 7 to keep the
    // keys of different sources apart.
    const auto key = (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source)) << 3) ^
                     static_cast<std::uint64_t>(part);
    auto [it, added] = _history.try_emplace(key);
    SizeHistory& history = it->second;
    if (added) {
        // Something newly shown is drawn exactly at once; only changing things wait.
        history = {value, StableFramesForExactSize, _frame};
    } else if (history.SeenFrame != _frame) {
        if (value == history.Last) {
            ++history.StableFrames;
        } else {
            // Only a rest long enough to have been drawn exactly tells a pause from a rest.
            if (history.Moved && history.StableFrames >= StableFramesForExactSize) {
                // A rest of 10 frames marks the value as swinging and one of 30 clears the mark; a
                // rest under 3 frames leaves it as it was.
                history.Swinging = history.StableFrames < FramesOfARealRest;
            }
            // Set after the check above, so the time between first appearing and first changing is
            // not judged as a pause.
            history.Moved = true;
            history.StableFrames = 0;
        }
        history.Last = value;
        history.SeenFrame = _frame;
    }
    return history.StableFrames >=
           (history.Swinging ? FramesOfARealRest : StableFramesForExactSize);
}

// The tint ends up in exactly one place: in the texture, with white returned, or in the returned
// colour, with the texture untouched. Callers must draw this texture with the returned colour, or
// the tint is lost or applied twice.
Color DrawList::BakeTint(const Component* source, int part, DrawTexture& texture,
                         const Color& tint) {
    const Color bytes = ToBytes(tint);
    // White needs no baking and is not recorded, so a tint with no recent history is baked at once
    // when it leaves white.
    if (bytes == Color::White() ||
        !HoldsStill(source, part, Hash({bytes.r, bytes.g, bytes.b, bytes.a}))) {
        return tint;
    }
    texture.Tint = bytes;
    return Color::White();
}

void DrawList::AddSprite(const Component* source, int part, const Sprite& sprite,
                         const Vector2 corners[4], const Rect& uv, const Color& tint,
                         const ClipRect& clip) {
    const Vector2 native = sprite.NativeSize();
    // Returning before HoldsStill leaves the history unrefreshed, so a sprite that stays off
    // screen long enough to be pruned comes back as new, drawn exactly at once.
    if (!sprite || !Visible(corners, 4, clip)) {
        return;
    }
    const Vector2 across = (corners[2] - corners[3]) / native.x;
    const Vector2 down = (corners[0] - corners[3]) / native.y;
    const SpriteTransform shown = ShownTransform(native, corners);
    const bool whole = uv == Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // The transform holds no position, so a sprite that only slides across the screen still counts
    // as still.
    const bool still = HoldsStill(source, part, Hash({shown.A, shown.B, shown.C, shown.D}));
    const Rect bounds = Sprite::TransformedBounds(native, shown);
    DrawTexture texture{DrawTexture::Kind::Sprite, sprite};
    // The raster of a turned sprite is the box around it, in which a part of the sprite is no
    // longer the rectangle `uv` describes; hence whole or upright only. Anything too large for one
    // raster takes the scaled path below.
    if (sprite.IsVector() && still && (whole || shown.IsUpright()) &&
        std::max(bounds.width, bounds.height) <= static_cast<float>(Sprite::MaxRasterSize)) {
        texture.Transform = shown;
        const Color drawTint = BakeTint(source, part + 1, texture, tint);
        // The raster is the transformed box; an upright one may show only a part of it.
        const float left = corners[3].x + bounds.x;
        const float top = corners[3].y - bounds.y;
        // `uv` is measured down from the top, so the lower edge lies at its yMax: with a box 80
        // high and uv from 0.25 to 0.75, the area starts 60 below the top and is 40 high.
        const Rect area{left + uv.x * bounds.width, top - uv.yMax() * bounds.height,
                        uv.width * bounds.width, uv.height * bounds.height};
        const Vector2 quad[4] = {{area.x, area.y},
                                 {area.xMax(), area.y},
                                 {area.xMax(), area.yMax()},
                                 {area.x, area.yMax()}};
        AddQuad(source, texture, quad, uv, drawTint, clip);
        return;
    }
    if (sprite.IsVector()) {
        // The larger stretch decides, so that neither direction lacks pixels: 2 across and 0.5
        // down ask for scale 2.
        const float needed = std::max(across.Magnitude(), down.Magnitude());
        const float largest =
            static_cast<float>(Sprite::MaxRasterSize) / std::max(native.x, native.y);
        // The cap keeps the longer side within MaxRasterSize. A still sprite can arrive here too,
        // when it is too large or a turned part, and then gets its own scale instead of a coarse
        // one.
        texture.Transform = SpriteTransform::Scale(
            std::min(still ? Quantize(needed) : Sprite::CoarseScale(needed), largest));
        texture.Changing = !still;
    }
    const Color drawTint = BakeTint(source, part + 1, texture, tint);
    AddQuad(source, texture, corners, uv, drawTint, clip);
}

// Has to build the same texture as the held path of AddSprite and BakeTint, through the same
// rounding, or the one made ahead would not match the one drawn. It keeps no history and does not
// check the sprite's kind or size.
DrawTexture DrawList::HeldTexture(const Sprite& sprite, const Vector2 corners[4],
                                  const Color& tint) {
    DrawTexture texture{DrawTexture::Kind::Sprite, sprite};
    texture.Transform = ShownTransform(sprite.NativeSize(), corners);
    const Color bytes = ToBytes(tint);
    if (!(bytes == Color::White())) {
        texture.Tint = bytes;
    }
    return texture;
}

bool DrawList::AddSlicedSprite(const Component* source, const Sprite& sprite,
                               const Vector2 corners[4], const SpriteBorder& border, float scale,
                               const Color& tint, const ClipRect& clip) {
    // Allows a thousandth of a pixel of slant, and also requires the corners to be unmirrored:
    // right of the left edge and above the bottom one.
    const bool upright = std::abs(corners[0].x - corners[3].x) < 1e-3f &&
                         std::abs(corners[0].y - corners[1].y) < 1e-3f &&
                         corners[1].x > corners[0].x && corners[3].y > corners[0].y;
    if (!upright || !sprite.IsVector()) {
        return false;
    }
    const float width = std::round(corners[1].x - corners[0].x);
    const float height = std::round(corners[3].y - corners[0].y);
    const SpriteBorder edges{std::round(border.Left), std::round(border.Bottom),
                             std::round(border.Right), std::round(border.Top)};
    const float rasterScale = Quantize(scale);
    // Comes first in the condition so that the history advances even when the size is refused.
    // Position is not hashed, so a moving panel of constant size stays still. False is thus also
    // returned while the size, border or scale is changing.
    if (!HoldsStill(
            source, 4,
            Hash({width, height, rasterScale, edges.Left, edges.Bottom, edges.Right, edges.Top})) ||
        width < 1.0f || height < 1.0f ||
        std::max(width, height) > static_cast<float>(Sprite::MaxRasterSize)) {
        return false;
    }
    DrawTexture texture{DrawTexture::Kind::Sprite, sprite};
    texture.Transform = SpriteTransform::Scale(rasterScale);
    texture.SlicedWidth = static_cast<int>(width);
    texture.SlicedHeight = static_cast<int>(height);
    texture.SlicedBorder = edges;
    const Color drawTint = BakeTint(source, 5, texture, tint);
    // Rebuilt from the bottom-left corner with the rounded size, so that the quad matches the
    // raster's pixel size: a width of 100.4 is drawn as 100.
    const Vector2 quad[4] = {corners[0],
                             {corners[0].x + width, corners[0].y},
                             {corners[0].x + width, corners[0].y + height},
                             {corners[0].x, corners[0].y + height}};
    AddQuad(source, texture, quad, {0.0f, 0.0f, 1.0f, 1.0f}, drawTint, clip);
    return true;
}

// Uses history slot 2, the same as a sprite's shadow in AddSprites, so one component must not use
// both. A scale of zero or less gives 0 and is not recorded.
float DrawList::TextScale(const Component* source, float scale) {
    if (scale <= 0.0f) {
        return 0.0f;
    }
    return HoldsStill(source, 2, Hash({scale})) ? scale : Sprite::CoarseScale(scale);
}

}  // namespace Engine
