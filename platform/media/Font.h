// Fonts: TrueType files named by content path ("Fonts/Nunito-ExtraBold.ttf"), opened through
// SDL_ttf at whatever pixel size and outline width text is drawn with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Fields.h"
#include "platform/media/CachedAsset.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Font : public CachedAsset<Font> {
public:
    // Every language the game ships: Latin, Polish and Cyrillic in one rounded face.
    static constexpr const char* DefaultPath = "Fonts/Nunito-ExtraBold.ttf";
    // Wide coverage, for text that the chosen font has no glyphs for.
    static constexpr const char* FallbackPath = "Fonts/NotoSans-Bold.ttf";

    Font() = default;

    static Font Default();
    static Font Fallback();

    // The face at `pixelSize` (an em of that many pixels), drawing glyph outlines `outline`
    // pixels wide when above 0; null when the font cannot be opened at that size.
    TTF_Font* Face(int pixelSize, int outline = 0) const;
    // Whether the font has a glyph for every character of the UTF-8 text.
    bool HasGlyphs(std::string_view utf8) const;

    // The shared state behind the handle, defined in the source.
    struct Data;

private:
    friend class CachedAsset<Font>;
    explicit Font(std::shared_ptr<const AssetRecord> record) : CachedAsset(std::move(record)) {}
    static std::shared_ptr<AssetRecord> LoadRecord(const std::string& contentPath,
                                                   std::string& error);
    const Data* Shared() const;
};

// Content fields: "Fonts/Nunito-ExtraBold.ttf", or null for the default font.
template <>
struct FieldTraits<Font> {
    static void Load(const Json& j, Font& v, LoadContext& ctx);
    static Json Dump(const Font& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

}  // namespace Engine
