/*
 * Loads a sprite file into a shared record and draws that record into RGBA images. LoadRecord
 * picks the format from the extension, finds the native size and then applies the optional
 * settings file; a failure in any of these steps yields no record. A PNG is decoded at load and
 * later only copied, while an SVG is kept as text that Rasterize wraps in a transform and decodes
 * again on each call. The accessors read the record through Shared() and fall back to defaults
 * when the handle is empty.
 */
#include "platform/media/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/media/SvgHeader.h"

namespace Engine {
namespace {

// Registration is a side effect of initializing this constant, which nothing else here reads,
// hence maybe_unused.
[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Media.Sprite", [] { Sprite::ClearCache(); });

}  // namespace

// A vector record fills RootTag, Content and ViewBox and leaves Bitmap null; a PNG record does the
// reverse. NativeSize is above 0 on both sides for either kind.
struct Sprite::Data : AssetRecord {
    bool Vector = false;
    // The SVG document split around its root element's content, so that any transform can
    // be wrapped around the drawing: "<svg ...attributes" and the content.
    std::string RootTag;
    std::string Content;
    Rect ViewBox;
    SurfacePtr Bitmap;  // the decoded PNG
    Vector2 NativeSize;
    float PixelsPerUnit = DefaultPixelsPerUnit;
    Vector2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
};

namespace {

struct SpriteSettings {
    Vector2 Pivot{0.5f, 0.5f};
    SpriteBorder Border;
    float PixelsPerUnit = Sprite::DefaultPixelsPerUnit;

    void Fields(FieldVisitor& v) {
        v.Field("Pivot", Pivot);
        v.Field("Border", Border);
        v.Field("PixelsPerUnit", PixelsPerUnit);
    }
};

bool EndsWith(const std::string& text, const char* suffix) {
    std::string s(suffix);
    if (text.size() < s.size()) {
        return false;
    }
    // Compares backwards from the last characters, ignoring case, so "A.SVG" matches ".svg". The
    // size check above keeps the reversed walk inside the text.
    return std::equal(s.rbegin(), s.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// Every raster is RGBA in memory order, whatever the decoder produced.
SurfacePtr ToRgba(SurfacePtr surface) {
    // Null passes straight through, so a failed decode can be handed in unchecked.
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Decodes an SVG document or a PNG file held in memory; null when it cannot. Empty bytes give
// no stream at all, and closing a missing stream would crash.
SurfacePtr Decode(const void* bytes, size_t size, bool vector) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        return nullptr;
    }
    // Sizes of 0 ask for the document's own size. Neither loader closes the stream, so it is
    // closed here, after decoding and on failure too.
    SurfacePtr surface(vector ? IMG_LoadSizedSVG_RW(rw, 0, 0) : IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    return surface;
}

// Having no settings file counts as success and leaves the caller's defaults in place. Fields may
// already be changed when this returns false, so the caller must then drop them.
bool ReadSettings(const std::string& path, SpriteSettings& settings, std::string& error) {
    const std::string settingsPath = path + ".json";
    if (!Content::Exists(settingsPath)) {
        return true;
    }
    Json json = Content::ReadJson(settingsPath, error);
    if (json.is_null()) {
        return false;
    }
    LoadContext ctx(settingsPath);
    if (!json.is_object()) {
        ctx.Fail("an object with Pivot, Border, PixelsPerUnit");
    } else {
        FieldVisitor visitor(json, ctx);
        settings.Fields(visitor);
        visitor.Finish();
    }
    // Written as a negated comparison so that NaN is refused as well as 0 and negatives: WorldSize
    // divides by this value. An earlier error is kept instead of being replaced.
    if (!ctx.Failed() && !(settings.PixelsPerUnit > 0.0f)) {
        ctx.Push("PixelsPerUnit");
        ctx.Fail("a number above 0");
        ctx.Pop();
    }
    if (ctx.Failed()) {
        error = ctx.Error();
        return false;
    }
    return true;
}

}  // namespace

const Sprite::Data* Sprite::Shared() const {
    return RecordAs<Data>();
}

std::shared_ptr<AssetRecord> Sprite::LoadRecord(const std::string& path, std::string& error) {
    auto data = std::make_shared<Sprite::Data>();
    data->Vector = EndsWith(path, ".svg");
    if (!data->Vector && !EndsWith(path, ".png")) {
        error = path + ": expected an .svg or .png sprite";
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    if (!Content::ReadBytes(path, bytes)) {
        error = path + ": sprite file not found";
        return nullptr;
    }
    if (data->Vector) {
        // The header says how big the drawing is; rasters come later, at the sizes drawn.
        SvgHeader header;
        if (!SvgHeader::Read(std::string(bytes.begin(), bytes.end()), header)) {
            error = path + ": cannot decode the image (no <svg> root element)";
            return nullptr;
        }
        std::optional<Vector2> size = header.NativeSize();
        if (!size) {
            // Only the drawing's own extent decides: the renderer has to measure it.
            SurfacePtr native = Decode(bytes.data(), bytes.size(), true);
            if (!native || native->w <= 0 || native->h <= 0) {
                error = path + ": cannot decode the image (" + IMG_GetError() + ")";
                return nullptr;
            }
            size = Vector2{static_cast<float>(native->w), static_cast<float>(native->h)};
        }
        data->NativeSize = *size;
        // Without a view box, one drawing unit is one native pixel. Either way the box has a width
        // and height above 0, which Rasterize divides by.
        data->ViewBox = header.ViewBox.width > 0.0f
                            ? header.ViewBox
                            : Rect{0.0f, 0.0f, data->NativeSize.x, data->NativeSize.y};
        data->RootTag = std::move(header.RootTag);
        data->Content = std::move(header.Content);
    } else {
        SurfacePtr native = Decode(bytes.data(), bytes.size(), false);
        if (!native || native->w <= 0 || native->h <= 0) {
            error = path + ": cannot decode the image (" + IMG_GetError() + ")";
            return nullptr;
        }
        data->NativeSize = {static_cast<float>(native->w), static_cast<float>(native->h)};
        data->Bitmap = ToRgba(std::move(native));
    }
    SpriteSettings settings;
    if (!ReadSettings(path, settings, error)) {
        return nullptr;
    }
    data->Pivot = settings.Pivot;
    data->Border = settings.Border;
    data->PixelsPerUnit = settings.PixelsPerUnit;
    return data;
}

bool Sprite::IsVector() const {
    return Shared() && Shared()->Vector;
}
Vector2 Sprite::NativeSize() const {
    return Shared() ? Shared()->NativeSize : Vector2{};
}
float Sprite::PixelsPerUnit() const {
    return Shared() ? Shared()->PixelsPerUnit : DefaultPixelsPerUnit;
}
Vector2 Sprite::WorldSize() const {
    // At 100 pixels per unit, a 200 by 50 sprite measures 2 by 0.5 world units.
    return NativeSize() / PixelsPerUnit();
}
Vector2 Sprite::Pivot() const {
    return Shared() ? Shared()->Pivot : Vector2{0.5f, 0.5f};
}
const SpriteBorder& Sprite::Border() const {
    // The return type is a reference, so the empty border has to outlive the call.
    static const SpriteBorder none;
    return Shared() ? Shared()->Border : none;
}

Rect Sprite::TransformedBounds(Vector2 nativeSize, const SpriteTransform& t) {
    const Vector2 corners[4] = {
        {0.0f, 0.0f}, {nativeSize.x, 0.0f}, {nativeSize.x, nativeSize.y}, {0.0f, nativeSize.y}};
    // The extremes can start at 0 because the corner (0, 0) maps to itself under a linear map. A
    // quarter turn (A 0, B 1, C -1, D 0) of a 100 by 50 sprite gives x -50, y 0, width 50, height
    // 100.
    float x0 = 0.0f;
    float x1 = 0.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;
    for (const Vector2& c : corners) {
        const float x = t.A * c.x + t.C * c.y;
        const float y = t.B * c.x + t.D * c.y;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float Sprite::CoarseScale(float scale) {
    if (!(scale > 0.0f)) {
        return 0.0f;
    }
    // Rounds the exponent up to a quarter: 1.1 has log2 of about 0.1375, times 4 is 0.55, which
    // rounds up to 1 and gives 2^0.25, about 1.19. The small subtraction keeps a scale already on
    // a step from jumping to the next one through rounding error.
    return std::exp2(std::ceil(std::log2(scale) * 4.0f - 1e-4f) / 4.0f);
}

SurfacePtr Sprite::Rasterize(const SpriteTransform& transform) const {
    const Data* data = Shared();
    if (!data) {
        return nullptr;
    }
    if (!data->Vector) {
        return SurfacePtr(SDL_DuplicateSurface(data->Bitmap.get()));
    }
    const Rect bounds = TransformedBounds(data->NativeSize, transform);
    // The tolerance absorbs float noise: a width of 64.0004 stays 64 pixels instead of growing to
    // 65. A box that collapses to nothing falls below 1 and is refused next.
    const float width = std::ceil(bounds.width - 1e-3f);
    const float height = std::ceil(bounds.height - 1e-3f);
    if (width < 1.0f || height < 1.0f || width > MaxRasterSize || height > MaxRasterSize) {
        return nullptr;
    }
    // The drawing in view-box units goes to native pixels, then through the transform,
    // then into the box that holds the result.
    const Rect& box = data->ViewBox;
    // The two axes scale separately, so a native size whose proportions differ from the view box
    // stretches the drawing.
    const float sx = data->NativeSize.x / box.width;
    const float sy = data->NativeSize.y / box.height;
    const float a = transform.A * sx;
    const float b = transform.B * sx;
    const float c = transform.C * sy;
    const float d = transform.D * sy;
    // Moves the view box's corner to the origin, then shifts by the bounds so that parts at
    // negative coordinates land inside the image. With view box "10 0 24 24", native size 48 by 48
    // and a scale of 2, a is 4, e is -40 and the output is 96 by 96.
    const float e = -(a * box.x + c * box.y) - bounds.x;
    const float f = -(b * box.x + d * box.y) - bounds.y;
    char head[256];
    // Nine significant digits are enough to carry a float through text unchanged.
    std::snprintf(head, sizeof head,
                  " width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\"><g transform=\"matrix(%.9g "
                  "%.9g %.9g %.9g %.9g %.9g)\">",
                  width, height, width, height, a, b, c, d, e, f);
    // RootTag ends before its closing bracket and has lost its own size attributes, so the new
    // ones in head can follow it without duplicates. Head also closes the tag and opens the group
    // that is closed here.
    const std::string document = data->RootTag + head + data->Content + "</g></svg>";
    return ToRgba(Decode(document.data(), document.size(), true));
}

void FieldTraits<Sprite>::Load(const Json& j, Sprite& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Fail("a sprite's content path (.svg or .png)");
        return;
    }
    std::string error;
    // A failed load leaves v empty, whereas a value of the wrong type above leaves it as it was.
    v = Sprite::Load(j.get<std::string>(), error);
    if (!v) {
        ctx.Fail("a sprite (" + error + ")");
    }
}

}  // namespace Engine
