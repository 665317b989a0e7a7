/*
 * Loads font files into shared records and opens SDL_ttf faces from them by size and outline.
 * LoadRecord() reads the bytes and proves them usable by opening one face; Face() adds others on
 * demand, and HasGlyphs() checks text against the size 16 face. The record owns both bytes and
 * faces, so a face pointer is valid only while a handle or the cache keeps that record.
 */
#include "platform/media/Font.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Media.Font", [] { Font::ClearCache(); });

}  // namespace

struct Font::Data : AssetRecord {
    std::vector<unsigned char> Bytes;  // every face reads the file from here
    // Opened on demand by every handle to the font, so shared even behind a const record.
    mutable std::map<std::pair<int, int>, TTF_Font*> Faces;

    Data() = default;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    // Runs before the members are destroyed, so the faces close while Bytes still exists. A copy
    // would close them twice, hence the deleted copying.
    ~Data() {
        for (auto& [key, face] : Faces) {
            TTF_CloseFont(face);
        }
    }

    TTF_Font* Open(int pixelSize) const {
        // SDL reads this memory in place, so Bytes must not change once a face is open.
        SDL_RWops* rw = SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size()));
        // The 1 hands `rw` to SDL_ttf, which frees it even when opening fails.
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

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as U+FFFD.
Uint32 NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) {
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits: for C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives U+00E9.
    Uint32 cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so decoding resumes with it.
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace

const Font::Data* Font::Shared() const {
    return RecordAs<Data>();
}

std::shared_ptr<AssetRecord> Font::LoadRecord(const std::string& contentPath, std::string& error) {
    if (!InitTtf(error)) {
        return nullptr;
    }
    // make_shared remembers the type Data, so ~Data() runs even though the record is held as an
    // AssetRecord, which has no virtual destructor.
    auto data = std::make_shared<Data>();
    if (!Content::ReadBytes(contentPath, data->Bytes) || data->Bytes.empty()) {
        error = contentPath + ": font file not found";
        return nullptr;
    }
    TTF_Font* probe = data->Open(16);
    if (probe == nullptr) {
        error = contentPath + ": not a TrueType font (" + TTF_GetError() + ")";
        return nullptr;
    }
    // Kept for reuse, as HasGlyphs() asks for this very key.
    data->Faces[{16, 0}] = probe;
    return data;
}

Font Font::Default() {
    return Load(DefaultPath);
}

Font Font::Fallback() {
    return Load(FallbackPath);
}

TTF_Font* Font::Face(int pixelSize, int outline) const {
    const Data* data = Shared();
    if (!data || pixelSize <= 0) {
        return nullptr;
    }
    auto key = std::make_pair(pixelSize, outline);
    if (auto it = data->Faces.find(key); it != data->Faces.end()) {
        return it->second;
    }
    TTF_Font* face = data->Open(pixelSize);
    if (face == nullptr) {
        return nullptr;
    }
    if (outline > 0) {
        // The outline is a setting of the face itself, so each outline width needs its own face
        // and is part of the key.
        TTF_SetFontOutline(face, outline);
    }
    data->Faces[key] = face;
    return face;
}

bool Font::HasGlyphs(std::string_view utf8) const {
    TTF_Font* face = Face(16);
    if (face == nullptr) {
        return false;
    }
    for (size_t i = 0; i < utf8.size();) {
        Uint32 cp = NextCodepoint(utf8, i);
        // Control characters such as newline need no glyph. Empty text passes if the face opens.
        if (cp >= 0x20 && TTF_GlyphIsProvided32(face, cp) == 0) {
            return false;
        }
    }
    return true;
}

void FieldTraits<Font>::Load(const Json& j, Font& v, LoadContext& ctx) {
    if (j.is_null()) {
        // Null is a valid "no font", not an error.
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
