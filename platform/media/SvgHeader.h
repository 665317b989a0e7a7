// What an SVG document's root element says about its size, read without parsing the drawing:
// learning a sprite's size this way costs a scan of its first bytes instead of a raster.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace Engine {

struct SvgHeader {
    // The root element's opening tag without its size attributes ("<svg xmlns=..."), so that
    // a rewrite can set its own, and the drawing inside the element.
    std::string RootTag;
    std::string Content;
    bool SelfClosing = false;
    // The view box; zero-sized when absent or malformed.
    Rect ViewBox;

    // Splits a document at its root element; false when it has none.
    static bool Read(const std::string& text, SvgHeader& out);

    // The size in whole pixels that the document is rendered at by default, when the root
    // element decides it: its width and height in absolute units (96 pixels per inch), each
    // missing one taken from the view box. Nothing when only the drawing's own extent would
    // decide (no size and no view box) or a size is relative (%, em, ex).
    std::optional<Vector2> NativeSize() const;

private:
    // Pixels, when the attribute is an absolute length; 0 when it is absent.
    float _width = 0.0f;
    float _height = 0.0f;
    bool _relativeSize = false;
};

}  // namespace Engine
