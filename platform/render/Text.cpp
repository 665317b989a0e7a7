/*
 * Renders a label to an image at screen pixel size and queues it as one textured quad. Draw
 * gathers what the image depends on into a key and renders again only when that key differs from
 * the stored one. It then divides the image's pixel size by the same scale to get back to canvas
 * units before placing and transforming the corners. Alpha and the state tint stay out of the key,
 * so fading a label reuses its image.
 */
#include "platform/render/Text.h"

#include <cmath>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"

namespace Engine {

LUGORA_REGISTER_COMPONENT(Text);

Text::Text() {
    Color = {0.196f, 0.196f, 0.196f, 1.0f};
}

void Text::Draw(DrawList& list, const ClipRect& clip) {
    const Engine::Rect rect = Rect().GetRect();
    const Engine::Color color = DrawColor();
    // Leaving here does not touch _image, so LastImage still returns the text drawn before.
    if (_text.empty() || FontSize <= 0 || color.a <= 0.0f) {
        return;
    }
    // Pixels per canvas unit; it must be positive because the sizes below are divided by it.
    const float scale = list.TextScale(this, PixelScale().y);
    if (scale <= 0.0f) {
        return;
    }
    const Engine::Font font = Font ? Font : Engine::Font::Default();
    const Vector2 align = AnchorFractions(Alignment);
    // With font size 36, outline 2, a 200 wide rectangle and scale 1.5, this gives 54 pixel text,
    // a 3 pixel outline and a wrap width of 300 - 6 = 294. The limits are at least 1 because 0 is
    // what the overflow modes pass.
    ImageKey key{_text,
                 font.Id(),
                 static_cast<int>(std::lround(static_cast<float>(FontSize) * scale)),
                 static_cast<int>(std::lround(OutlineWidth * scale)),
                 // The outline widens every line on both sides: wrap so that it stays inside too.
                 HorizontalOverflow == HorizontalWrapMode::Wrap
                     ? std::max(1, static_cast<int>(rect.width * scale) -
                                       2 * static_cast<int>(std::lround(OutlineWidth * scale)))
                     : 0,
                 VerticalOverflow == VerticalWrapMode::Truncate
                     ? std::max(1, static_cast<int>(rect.height * scale))
                     : 0,
                 align.x,
                 LineSpacing,
                 {Color.r, Color.g, Color.b, 1.0f},
                 {OutlineColor.r, OutlineColor.g, OutlineColor.b, 1.0f}};
    // A small font at a small scale can round to nothing: size 1 at 0.4 gives 0.
    if (key.PixelSize <= 0) {
        return;
    }
    if (!_image || !(key == _key)) {
        TextStyle style;
        style.Face = font;
        style.PixelSize = key.PixelSize;
        style.LineSpacing = LineSpacing;
        style.Fill = key.Fill;
        style.Outline = key.Outline;
        style.OutlinePixels = key.OutlinePixels;
        style.Align = key.Align;
        style.WrapWidth = key.WrapWidth;
        style.MaxHeight = key.MaxHeight;
        _image = std::make_shared<const TextImage>(TextLayout::Render(_text, style));
        // Moved only after the style has been filled from it; the code below reads _key.
        _key = std::move(key);
    }
    if (!_image->Surface) {
        return;
    }
    // The block sits in the rectangle by the alignment; the outline grows around it.
    const float outline = static_cast<float>(_key.OutlinePixels) / scale;
    const float width = static_cast<float>(_image->Width) / scale;
    const float height = static_cast<float>(_image->Height) / scale;
    const float innerWidth = width - 2.0f * outline;
    const float innerHeight = height - 2.0f * outline;
    // Only the free space is shared out: a 100 wide text in a 200 wide rectangle at x 0, centred
    // with outline 2, starts at 50 - 2 = 48.
    const float x = rect.x + (rect.width - innerWidth) * align.x - outline;
    // The fraction counts from the top while y grows upwards, hence the start from yMax: height
    // 100, text 40, middle and outline 2 give 100 - 30 - 40 - 2 = 28.
    const float y = rect.yMax() - (rect.height - innerHeight) * align.y - innerHeight - outline;
    const Transform& t = GetTransform();
    const Vector2 corners[4] = {t.TransformPoint({x, y, 0.0f}).XY(),
                                t.TransformPoint({x + width, y, 0.0f}).XY(),
                                t.TransformPoint({x + width, y + height, 0.0f}).XY(),
                                t.TransformPoint({x, y + height, 0.0f}).XY()};
    DrawTexture texture;
    texture.Type = DrawTexture::Kind::Text;
    texture.Text = _image;
    // The image holds the colours; the tint adds the alpha and the state tint.
    const Engine::Color tint =
        list.BakeTint(this, 3, texture, {StateTint.r, StateTint.g, StateTint.b, color.a});
    list.AddQuad(this, texture, corners, {0.0f, 0.0f, 1.0f, 1.0f}, tint, clip);
}

void Text::Fields(FieldVisitor& v) {
    v.Field("Text", _text);
    v.Field("Font", Font);
    v.Field("FontSize", FontSize);
    Graphic::Fields(v);
    v.Field("Alignment", Alignment);
    v.Field("HorizontalOverflow", HorizontalOverflow);
    v.Field("VerticalOverflow", VerticalOverflow);
    v.Field("LineSpacing", LineSpacing);
    v.Field("OutlineColor", OutlineColor);
    v.Field("OutlineWidth", OutlineWidth);
}

}  // namespace Engine
