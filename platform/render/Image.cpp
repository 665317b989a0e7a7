/*
 * Turns a sprite, or a plain colour without one, into quads and triangles for the frame's draw
 * list. Draw drops images that would show nothing, then chooses between the sliced, filled and
 * single quad paths. Shapes are worked out in the rectangle's local units, where y points up, and
 * are turned into screen points last. Texture coordinates run from the top down, so code that
 * shows part of a sprite has to flip v.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(Image);

namespace {

// Canvas units per native pixel are 100 over the sprite's pixels per unit.
constexpr float ReferencePixelsPerUnit = 100.0f;

float CanvasUnitsPerPixel(const Sprite& sprite) {
    return ReferencePixelsPerUnit / sprite.PixelsPerUnit();
}

}  // namespace

// A 400 x 200 sprite at 200 pixels per unit has 0.5 canvas units per pixel and gets a 200 x 100
// rectangle.
void Image::SetNativeSize() {
    if (!Sprite) {
        return;
    }
    RectTransform& rect = Rect();
    // With the anchors together the parent adds nothing to the size, so the size delta below is
    // the full size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(Sprite.NativeSize() * CanvasUnitsPerPixel(Sprite));
}

void Image::ToScreen(const Engine::Rect& local, Vector2 out[4]) const {
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({local.x, local.y, 0.0f}).XY();
    out[1] = t.TransformPoint({local.xMax(), local.y, 0.0f}).XY();
    out[2] = t.TransformPoint({local.xMax(), local.yMax(), 0.0f}).XY();
    out[3] = t.TransformPoint({local.x, local.yMax(), 0.0f}).XY();
}

// Shrinks one side to the sprite's ratio and shares the space left over by the pivot. A square
// sprite in a 200 x 100 rectangle becomes 100 wide, and a pivot of 0.5 leaves 50 on each side. The
// height check also guards the division below.
Rect Image::AspectRect(const Engine::Rect& rect) const {
    if (!PreserveAspect || !Sprite || rect.height <= 0.0f) {
        return rect;
    }
    const Vector2 native = Sprite.NativeSize();
    const float spriteRatio = native.x / native.y;
    const Vector2 pivot = Rect().Pivot();
    Engine::Rect out = rect;
    if (rect.width / rect.height > spriteRatio) {
        out.width = rect.height * spriteRatio;
        out.x += (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / spriteRatio;
        out.y += (rect.height - out.height) * pivot.y;
    }
    return out;
}

void Image::Draw(DrawList& list, const ClipRect& clip) {
    Engine::Rect rect = Rect().GetRect();
    const Engine::Color color = DrawColor();
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    // A sliced image without a sprite or without a border has nothing to keep at native size, so
    // it goes on to the single quad. Sliced images leave before AspectRect and therefore ignore
    // PreserveAspect.
    if (Type == ImageType::Sliced && Sprite && !Sprite.Border().IsZero()) {
        DrawSliced(list, clip, rect);
        return;
    }
    rect = AspectRect(rect);
    if (Type == ImageType::Filled) {
        DrawFilled(list, clip, rect);
        return;
    }
    Vector2 corners[4];
    ToScreen(rect, corners);
    if (Sprite) {
        list.AddSprite(this, 0, Sprite, corners, {0.0f, 0.0f, 1.0f, 1.0f}, color, clip);
    } else {
        list.AddQuad(this, {}, corners, {0.0f, 0.0f, 1.0f, 1.0f}, color, clip);
    }
}

void Image::DrawSliced(DrawList& list, const ClipRect& clip, const Engine::Rect& rect) {
    const SpriteBorder& border = Sprite.Border();
    const Vector2 native = Sprite.NativeSize();
    const float unit = CanvasUnitsPerPixel(Sprite);
    float left = border.Left * unit;
    float right = border.Right * unit;
    float bottom = border.Bottom * unit;
    float top = border.Top * unit;
    // Borders wider than the rectangle shrink together.
    if (left + right > rect.width) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Vector2 pixels = PixelScale();
    // Screen pixels per native sprite pixel. The larger axis is taken so that neither direction is
    // rastered too coarsely under an uneven scale.
    const float scale = std::max(pixels.x, pixels.y) * unit;
    Vector2 whole[4];
    ToScreen(rect, whole);
    // The borders in screen pixels, in the order left, bottom, right, top.
    const SpriteBorder edges{left * pixels.x, bottom * pixels.y, right * pixels.x, top * pixels.y};
    // The list may decline the sliced sprite; only then are the nine parts built below, so the
    // image is never added twice.
    if (list.AddSlicedSprite(this, Sprite, whole, edges, scale, DrawColor(), clip)) {
        return;
    }
    // Turned or changing size: the nine parts from one raster, each stretched into place.
    DrawTexture texture{DrawTexture::Kind::Sprite, Sprite};
    texture.Transform = SpriteTransform::Scale(Sprite::CoarseScale(scale));
    const float xs[4] = {rect.x, rect.x + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.yMax() - top, rect.yMax()};
    // Texture cuts use the sprite's full borders, not the shrunk ones, so a shrunk corner still
    // shows its whole artwork, only smaller.
    const float us[4] = {0.0f, border.Left / native.x, 1.0f - border.Right / native.x, 1.0f};
    const float vs[4] = {1.0f, 1.0f - border.Bottom / native.y, border.Top / native.y,
                         0.0f};  // from the top
    const Engine::Color color = DrawColor();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Engine::Rect part{xs[column], ys[row], xs[column + 1] - xs[column],
                                    ys[row + 1] - ys[row]};
            // Parts without a border, or a middle squeezed out by shrunk borders, have no area to
            // draw.
            if (part.width <= 0.0f || part.height <= 0.0f) {
                continue;
            }
            Vector2 corners[4];
            ToScreen(part, corners);
            // Row 0 is the bottom one, but v grows downwards, so the part's upper edge, vs[row +
            // 1], is where its v range starts. A bottom border of 20 in a height of 100 gives v
            // from 0.8 to 1.
            const Engine::Rect uv{us[column], vs[row + 1], us[column + 1] - us[column],
                                  vs[row] - vs[row + 1]};
            list.AddQuad(this, texture, corners, uv, color, clip);
        }
    }
}

// Cuts the rectangle and the texture range by the same fraction, so the sprite is uncovered rather
// than squeezed.
void Image::DrawFilled(DrawList& list, const ClipRect& clip, const Engine::Rect& rect) {
    const float amount = Mathf::Clamp01(FillAmount);
    if (amount <= 0.0f) {
        return;
    }
    Engine::Rect part = rect;
    Engine::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (FillMethod == Engine::FillMethod::Horizontal) {
        part.width = rect.width * amount;
        uv.width = amount;
        if (FillOrigin == OriginRight) {
            part.x = rect.xMax() - part.width;
            // Filling from the right shows the sprite's right end: at 0.25 on a width of 200 the
            // part is the last 50 units and u starts at 0.75.
            uv.x = 1.0f - amount;
        }
    } else if (FillMethod == Engine::FillMethod::Vertical) {
        part.height = rect.height * amount;
        uv.height = amount;
        if (FillOrigin == OriginTop) {
            part.y = rect.yMax() - part.height;
        } else {
            // Filling from the bottom leaves the part at the rectangle's lower edge, which is the
            // end of the v range; filling from the top keeps v at 0.
            uv.y = 1.0f - amount;
        }
    } else if (amount < 1.0f) {
        DrawRadial(list, clip, rect);
        return;
    }
    Vector2 corners[4];
    ToScreen(part, corners);
    if (Sprite) {
        list.AddSprite(this, 0, Sprite, corners, uv, DrawColor(), clip);
    } else {
        list.AddQuad(this, {}, corners, uv, DrawColor(), clip);
    }
}

// Builds a fan of triangles around the centre. The arc is split at each corner it passes, because
// a triangle spanning a corner would cut it off.
void Image::DrawRadial(DrawList& list, const ClipRect& clip, const Engine::Rect& rect) {
    DrawTexture texture;
    if (Sprite) {
        const Vector2 pixels = PixelScale();
        const Vector2 native = Sprite.NativeSize();
        texture = {DrawTexture::Kind::Sprite, Sprite};
        texture.Transform = SpriteTransform::Scale(Sprite::CoarseScale(
            std::max(rect.width * pixels.x / native.x, rect.height * pixels.y / native.y)));
    }
    // Angles are taken on the rectangle seen as a square, so that an eighth of a fill
    // always reaches a corner, whatever the proportions.
    static constexpr float OriginAngles[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    // The table follows the radial origins bottom, right, top, left, in degrees counter-clockwise
    // from the right. The clamp keeps an origin outside 0 to 3 from reading past it.
    const float start = OriginAngles[std::clamp(FillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y up, so a clockwise fill sweeps negative.
    const float sweep = 360.0f * Mathf::Clamp01(FillAmount) * (FillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // The origins lie mid-edge, so the corners come at 45, 135, 225 and 315 degrees along the arc.
    for (int k = 0; k < 4; ++k) {
        const float offset = 45.0f + 90.0f * static_cast<float>(k);
        // Only corners strictly inside the arc are added, since the end angle follows anyway. A
        // clockwise half fill from the bottom gives 270, 225, 135 and 90, hence three triangles.
        if (offset < std::abs(sweep)) {
            angles.push_back(start + std::copysign(offset, sweep));
        }
    }
    angles.push_back(start + sweep);

    const Vector2 center = rect.Center();
    const Vector2 half{rect.width * 0.5f, rect.height * 0.5f};
    const Transform& t = GetTransform();
    // The texture coordinate is the point's share of the rectangle with v flipped, so the sprite
    // stays in place while the arc uncovers it.
    auto vertex = [&](Vector2 local) {
        const Vector2 screen = t.TransformPoint({local.x, local.y, 0.0f}).XY();
        return DrawVertex{
            screen, {(local.x - rect.x) / rect.width, 1.0f - (local.y - rect.y) / rect.height}};
    };
    auto edgePoint = [&](float degrees) {
        const float radians = degrees * Mathf::Deg2Rad;
        const Vector2 d{std::cos(radians), std::sin(radians)};
        // Stretches the direction until its longer component is 1, which puts it on the edge of
        // the square. At 45 degrees both components are about 0.707, the reach is about 1.414 and
        // the point is the corner (1, 1). The longer component is never below about 0.707, so the
        // division holds.
        const float reach = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return Vector2{center.x + d.x * reach * half.x, center.y + d.y * reach * half.y};
    };
    std::vector<DrawVertex> triangles;
    const DrawVertex middle = vertex(center);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.push_back(middle);
        triangles.push_back(vertex(edgePoint(angles[i])));
        triangles.push_back(vertex(edgePoint(angles[i + 1])));
    }
    list.AddTriangles(this, texture, triangles, DrawColor(), clip);
}

void Image::Fields(FieldVisitor& v) {
    v.Field("Sprite", Sprite);
    Graphic::Fields(v);
    v.Field("Type", Type);
    v.Field("FillMethod", FillMethod);
    v.Field("FillOrigin", FillOrigin);
    v.Field("FillClockwise", FillClockwise);
    v.Field("FillAmount", FillAmount);
    v.Field("PreserveAspect", PreserveAspect);
}

}  // namespace Engine
