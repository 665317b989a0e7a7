// A canvas text label: the text in a font and size (canvas units), colour, alignment in its
// rectangle, wrapping at the rectangle's width, line spacing and an optional outline (white
// text with a dark outline reads over pictures). It is drawn at the pixel size the screen
// shows it at, so it stays sharp at any window size.
#pragma once

#include <memory>
#include <string>

#include "platform/media/Font.h"
#include "platform/media/TextImage.h"
#include "platform/render/Graphic.h"
#include "platform/render/TextAnchor.h"

namespace Engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text();

    // Empty: the default font.
    Engine::Font Font;
    int FontSize = 36;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
    float LineSpacing = 1.0f;
    Engine::Color OutlineColor = Engine::Color::Black();
    // In canvas units; 0 draws no outline.
    float OutlineWidth = 0.0f;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // The laid-out text as last drawn, or null before the first draw.
    const TextImage* LastImage() const { return _image.get(); }

    void Draw(DrawList& list, const ClipRect& clip) override;
    void Fields(FieldVisitor& v) override;

private:
    struct ImageKey {
        std::string Text;
        std::uint64_t FontId = 0;
        int PixelSize = 0;
        int OutlinePixels = 0;
        int WrapWidth = 0;
        int MaxHeight = 0;
        float Align = 0.0f;
        float LineSpacing = 1.0f;
        Engine::Color Fill;
        Engine::Color Outline;
        bool operator==(const ImageKey&) const = default;
    };

    std::string _text;
    ImageKey _key;
    std::shared_ptr<const TextImage> _image;
};

}  // namespace Engine

LUGORA_ENUM_NAMES(Engine::HorizontalWrapMode, {Engine::HorizontalWrapMode::Wrap, "Wrap"},
                  {Engine::HorizontalWrapMode::Overflow, "Overflow"});
LUGORA_ENUM_NAMES(Engine::VerticalWrapMode, {Engine::VerticalWrapMode::Truncate, "Truncate"},
                  {Engine::VerticalWrapMode::Overflow, "Overflow"});
