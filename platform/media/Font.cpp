#include "platform/media/Font.h"

#include <SDL_ttf.h>

#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"

namespace Engine {

struct Font::Data {
    std::string Path;
    std::uint64_t Id = 0;
    std::vector<unsigned char> Bytes;  // every face reads the file from here
    std::map<std::pair<int, int>, TTF_Font*> Faces;

    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() {
        for (auto& [key, face] : Faces) {
            TTF_CloseFont(face);
        }
    }

    TTF_Font* Open(int pixelSize) const {
        SDL_RWops* rw = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
        TTF_Font* face = TTF_OpenFontRW(rw, 1, pixelSize);
        if (face != nullptr) {
            // Kerning and light hinting keep the rounded fonts even at small sizes.
            TTF_SetFontKerning(face, 1);
            TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
        }
        return face;
    }
};

namespace {

// SDL_ttf is never shut down: faces may outlive any point where that would be safe, and
// the process exit frees it.
bool InitTtf(std::string& error) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start the font engine: ") + TTF_GetError();
        return false;
    }
    return true;
}

std::map<std::string, std::shared_ptr<Font::Data>>& Cache() {
    static std::map<std::string, std::shared_ptr<Font::Data>> cache;
    return cache;
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as U+FFFD.
Uint32 NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) {
        return 0xFFFD;
    }
    Uint32 cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

Font Font::Load(const std::string& contentPath, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(contentPath); it != cache.end()) {
        return Font(it->second);
    }
    if (!InitTtf(error)) {
        return {};
    }
    auto data = std::make_shared<Data>();
    data->Path = contentPath;
    if (!Content::ReadBytes(contentPath, data->Bytes) || data->Bytes.empty()) {
        error = contentPath + ": font file not found";
        return {};
    }
    TTF_Font* probe = data->Open(16);
    if (probe == nullptr) {
        error = contentPath + ": not a TrueType font (" + TTF_GetError() + ")";
        return {};
    }
    data->Faces[{16, 0}] = probe;
    static std::atomic<std::uint64_t> nextId{0};
    data->Id = ++nextId;
    cache[contentPath] = data;
    return Font(std::move(data));
}

Font Font::Load(const std::string& contentPath) {
    std::string error;
    Font font = Load(contentPath, error);
    if (!font) {
        Log::Error(error);
    }
    return font;
}

Font Font::Default() {
    return Load(DefaultPath);
}

Font Font::Fallback() {
    return Load(FallbackPath);
}

const std::string& Font::Path() const {
    static const std::string none;
    return _data ? _data->Path : none;
}

std::uint64_t Font::Id() const {
    return _data ? _data->Id : 0;
}

TTF_Font* Font::Face(int pixelSize, int outline) const {
    if (!_data || pixelSize <= 0) {
        return nullptr;
    }
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = _data->Faces.find(key); it != _data->Faces.end()) {
        return it->second;
    }
    TTF_Font* face = _data->Open(pixelSize);
    if (face == nullptr) {
        return nullptr;
    }
    if (outline > 0) {
        TTF_SetFontOutline(face, outline);
    }
    _data->Faces[key] = face;
    return face;
}

bool Font::HasGlyphs(std::string_view utf8) const {
    TTF_Font* face = Face(16);
    if (face == nullptr) {
        return false;
    }
    for (size_t i = 0; i < utf8.size();) {
        Uint32 cp = NextCodepoint(utf8, i);
        if (cp >= 0x20 && TTF_GlyphIsProvided32(face, cp) == 0) {
            return false;
        }
    }
    return true;
}

void FieldTraits<Font>::Load(const Json& j, Font& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Fail("a font's content path (.ttf)");
        return;
    }
    std::string error;
    v = Font::Load(j.get<std::string>(), error);
    if (!v) {
        ctx.Fail("a font (" + error + ")");
    }
}

}  // namespace Engine
