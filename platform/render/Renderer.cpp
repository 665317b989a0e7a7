/*
 * Draws a DrawList through SDL, or composes it in software straight into an image, and keeps the
 * rasters it needs between frames. Draw counts the frame, takes in rasters finished on the worker,
 * tries Compose when there is an RGBA image, falls back to one DrawOne per command, and evicts old
 * textures last. Both ways get their images from Fetch and their geometry from Place, so a
 * fallback finds the textures that Compose already fetched. Prepare queues rasters ahead of time
 * under the same keys that Fetch looks up. Positions in the list have y upwards and are turned
 * over to SDL's downward y here.
 */
#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/SoftwareCompositor.h"

namespace Engine {

namespace {

// Frames a texture is kept after it was last drawn, or after it was made ahead of time
// (a level's last bag appears about 1.5 s after its rasters are started).
constexpr std::uint64_t FramesKeptUnused = 90;
// Applies only until the texture is first fetched: Fetch clears Ahead, and from then on the
// shorter limit counts.
constexpr std::uint64_t FramesKeptAhead = 600;

// Clamping comes first because a value outside 0..1 would wrap in the cast to a byte. 0.5 gives
// 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The nine parts of a sliced raster stretched into an image of the drawn size: corners as
// they are, edges along their length, the middle both ways. `scale` is the raster's pixels
// per native pixel; `edges` the drawn border in pixels.
SurfacePtr Slice(SDL_Surface* raster, const SpriteBorder& native, float scale, int width,
                 int height, const SpriteBorder& edges) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, 0);
    // Borders are in native pixels and the raster is scaled, so the cuts scale too. A raster 60
    // wide with borders of 10 at scale 2 is cut at 0, 20, 40 and 60; drawn 200 wide with edges of
    // 30, the parts land at 0, 30, 170 and 200.
    auto cut = [&](float v) { return static_cast<int>(std::lround(v * scale)); };
    const int sx[4] = {0, cut(native.Left), raster->w - cut(native.Right), raster->w};
    const int sy[4] = {0, cut(native.Top), raster->h - cut(native.Bottom),
                       raster->h};  // from the top
    const int dx[4] = {0, static_cast<int>(edges.Left), width - static_cast<int>(edges.Right),
                       width};
    const int dy[4] = {0, static_cast<int>(edges.Top), height - static_cast<int>(edges.Bottom),
                       height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect from{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            SDL_Rect to{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // A border of zero, or two borders that meet or overlap, leave parts without a size;
            // these are skipped.
            if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) {
                SDL_SoftStretchLinear(raster, &from, out.get(), &to);
            }
        }
    }
    return out;
}

// Multiplies every pixel of an RGBA image by a colour.
void Multiply(SDL_Surface* image, const Color& tint) {
    // The factors are in the byte order of RGBA32, which i % 4 walks through. Adding 127 rounds
    // the division to the nearest: 200 * 128 gives 25727 / 255 = 100, and a factor of 255 leaves
    // the byte as it was.
    const int k[4] = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    for (int y = 0; y < image->h; ++y) {
        auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int i = 0; i < image->w * 4; ++i) {
            row[i] = static_cast<Uint8>((row[i] * k[i % 4] + 127) / 255);
        }
    }
}

// Decides whether blending can be left out. Another pixel format answers false, which costs only
// speed, while a wrong true would paint transparent pixels solid.
bool IsOpaque(const SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        return false;
    }
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

// The image a texture shows: the sprite rasterized (and sliced) or the text, with a tint that
// holds still multiplied in. Pure, so that it may run on the background thread.
SurfacePtr MakeImage(const DrawTexture& texture) {
    SurfacePtr image;
    if (texture.Type == DrawTexture::Kind::Sprite) {
        image = texture.Image.Rasterize(texture.Transform);
        if (image && texture.SlicedWidth > 0) {
            image = Slice(image.get(), texture.Image.Border(), texture.Transform.A,
                          texture.SlicedWidth, texture.SlicedHeight, texture.SlicedBorder);
        }
    } else if (texture.Text && texture.Text->Surface) {
        // The text's surface is copied because Multiply writes in place; the tint would otherwise
        // stay in the shared original and be applied again next time.
        image.reset(SDL_DuplicateSurface(texture.Text->Surface.get()));
    }
    if (image && !(texture.Tint == Color::White())) {
        Multiply(image.get(), texture.Tint);
    }
    return image;
}

// A stand-in may be this much smaller than the scale wanted, which is the coarse ladder's step
// at or above the scale needed: at most a step and a bit below what is needed.
constexpr double StandInSmallest = 0.7;

}  // namespace

// With an image, Compose writes into it directly while ReadPixels still reads from the target, so
// the image has to be the surface the target draws into. Without one, everything goes through SDL
// and textures live in SDL alone.
Renderer::Renderer(SDL_Renderer* target, SDL_Surface* image) : _target(target), _image(image) {}

// The handles belong to the target, and SDL frees them along with it, so this object has to be
// destroyed before the target is.
Renderer::~Renderer() {
    for (auto& [key, texture] : _textures) {
        if (texture.Handle != nullptr) {
            SDL_DestroyTexture(texture.Handle);
        }
    }
}

// The zeros remain when SDL cannot tell the size, and callers take them as nothing to draw on.
void Renderer::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    SDL_GetRendererOutputSize(_target, &width, &height);
}

// Identifies an image by all that shapes its pixels. Floats become whole steps of 1/4096, so a
// scale of 1.5 is 6144 and tiny differences share one raster. Text ids are negated to keep them
// apart from sprite ids. StandIn reads entries by position: 0 is the image, 1 to 4 the transform,
// 5 to 10 the slicing, 11 the tint; a change of order has to be made there too.
Renderer::Key Renderer::KeyOf(const DrawTexture& texture) {
    auto fixed = [](float v) { return static_cast<std::int64_t>(std::lround(v * 4096.0f)); };
    const SpriteTransform& t = texture.Transform;
    const SpriteBorder& b = texture.SlicedBorder;
    return {texture.Type == DrawTexture::Kind::Sprite
                ? static_cast<std::int64_t>(texture.Image.Id())
                : -static_cast<std::int64_t>(texture.Text ? texture.Text->Id : 0),
            fixed(t.A),
            fixed(t.B),
            fixed(t.C),
            fixed(t.D),
            texture.SlicedWidth,
            texture.SlicedHeight,
            fixed(b.Left),
            fixed(b.Bottom),
            fixed(b.Right),
            fixed(b.Top),
            (std::int64_t{Channel(texture.Tint.r)} << 24) |
                (std::int64_t{Channel(texture.Tint.g)} << 16) |
                (std::int64_t{Channel(texture.Tint.b)} << 8) |
                std::int64_t{Channel(texture.Tint.a)}};
}

Renderer::Texture* Renderer::Fetch(const DrawTexture& texture) {
    const Key key = KeyOf(texture);
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second.LastUsed = _frame;
        it->second.Ahead = false;
        return &it->second;
    }
    SurfacePtr image;
    if (auto pending = _preparing.find(key); pending != _preparing.end()) {
        // Finishing a job that is under way beats starting the same raster again. Both maps lose
        // the entry, so AdoptPrepared will not take the ticket for one that is still open.
        image = _worker.Wait(pending->second);
        _preparedKeys.erase(pending->second);
        _preparing.erase(pending);
    } else {
        if (texture.Changing) {
            if (Texture* standIn = StandIn(key)) {
                standIn->LastUsed = _frame;
                standIn->Ahead = false;
                return standIn;
            }
        }
        image = MakeImage(texture);
        ++_madeWhileDrawing;
    }
    if (!image) {
        return nullptr;
    }
    return &Store(key, std::move(image));
}

Renderer::Texture* Renderer::StandIn(const Key& key) {
    // Keys of one sprite are neighbours in the map. Plain upright, unsliced images with the
    // same tint qualify: the smallest at or above the wanted scale, else the largest a step
    // below it.
    Key first{};
    // The smallest possible key for this image, so lower_bound lands on its first entry and the
    // loop ends where entry 0 changes.
    first[0] = key[0];
    std::fill(first.begin() + 1, first.end(), std::numeric_limits<std::int64_t>::min());
    Texture* above = nullptr;
    Texture* below = nullptr;
    std::int64_t aboveScale = 0;
    std::int64_t belowScale = 0;
    for (auto it = _textures.lower_bound(first); it != _textures.end() && it->first[0] == key[0];
         ++it) {
        const Key& k = it->first;
        const bool plain =
            k[2] == 0 && k[3] == 0 && k[1] > 0 && k[4] > 0 &&
            std::all_of(k.begin() + 5, k.begin() + 11, [](std::int64_t v) { return v == 0; }) &&
            k[11] == key[11];
        if (!plain) {
            continue;
        }
        // The weaker axis decides. For a wanted scale of 4096, stored scales of 5120 and 6144 both
        // qualify and 5120 wins; with only 3072 there, its ratio of 0.75 is still accepted, while
        // 2458, at 0.6, is not.
        const auto scale = std::min(static_cast<double>(k[1]) / static_cast<double>(key[1]),
                                    static_cast<double>(k[4]) / static_cast<double>(key[4]));
        if (scale >= 1.0 && (above == nullptr || k[1] < aboveScale)) {
            above = &it->second;
            aboveScale = k[1];
        } else if (scale < 1.0 && scale >= StandInSmallest &&
                   (below == nullptr || k[1] > belowScale)) {
            below = &it->second;
            belowScale = k[1];
        }
    }
    return above != nullptr ? above : below;
}

// Expects a key that is not stored yet and an image that is not null: HandleOf keeps an existing
// handle, so storing over an entry would go on showing the old picture.
Renderer::Texture& Renderer::Store(const Key& key, SurfacePtr image) {
    Texture& entry = _textures[key];
    entry.Width = image->w;
    entry.Height = image->h;
    // Size and opacity have to be read before the pixels are moved away, and in SDL-only mode they
    // are all that remains on this side.
    entry.Opaque = IsOpaque(image.get());
    entry.LastUsed = _frame;
    entry.Pixels = std::move(image);
    // With an image to compose into, the pixels stay because Compose reads them; a handle is then
    // made only if DrawOne needs one.
    if (_image == nullptr) {
        HandleOf(entry);
        entry.Pixels.reset();  // the GPU has it now
    }
    return entry;
}

void Renderer::Prepare(const DrawList& list) {
    for (const DrawCommand& command : list.Commands()) {
        Prepare(command.Texture);
    }
}

// Queues a vector sprite's raster unless it is stored or already under way. Other sprites and text
// are left to Fetch.
void Renderer::Prepare(const DrawTexture& texture) {
    if (texture.Type != DrawTexture::Kind::Sprite || !texture.Image.IsVector()) {
        return;
    }
    const Key key = KeyOf(texture);
    if (_textures.contains(key) || _preparing.contains(key)) {
        return;
    }
    // The job works on its own copy, since the caller's texture may be gone by the time it runs.
    // The text is dropped from it because a sprite does not use it.
    DrawTexture job = texture;
    job.Text = nullptr;
    const std::uint64_t ticket = _worker.Submit([job] { return MakeImage(job); });
    // The two maps mirror each other, key to ticket and ticket to key, and have to be changed
    // together.
    _preparing[key] = ticket;
    _preparedKeys[ticket] = key;
}

// Stores finished rasters on the drawing thread, where SDL textures may be created; the worker
// only makes surfaces.
void Renderer::AdoptPrepared() {
    for (auto& [ticket, image] : _worker.TakeFinished()) {
        auto key = _preparedKeys.find(ticket);
        // The ticket is unknown when Fetch has already waited for this raster and taken it.
        if (key == _preparedKeys.end()) {
            continue;
        }
        if (image && !_textures.contains(key->second)) {
            Store(key->second, std::move(image)).Ahead = true;
        }
        // Cleared even when the job gave no image, so that a later Prepare can queue the key
        // again. The ticket's entry goes last because the key is read from it.
        _preparing.erase(key->second);
        _preparedKeys.erase(key);
    }
}

// Creates the SDL texture on first need. After a failure the handle stays null, and as long as the
// pixels are kept the next call tries again.
SDL_Texture* Renderer::HandleOf(Texture& texture) {
    if (texture.Handle == nullptr && texture.Pixels) {
        texture.Handle = SDL_CreateTextureFromSurface(_target, texture.Pixels.get());
        if (texture.Handle == nullptr) {
            Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(texture.Handle, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture.Handle, SDL_BLENDMODE_BLEND);
    }
    return texture.Handle;
}

// Turns a quad into what SDL's copy calls take: size, angle, flip and texture range. Corner 0 is
// where the quad's own bottom and left sides meet, 1 ends the bottom side and 3 the left side.
// When Rectangular stays false, only the corners, Width and Height are set.
Renderer::Placement Renderer::Place(const DrawList& list, const DrawCommand& command) {
    Placement place;
    const float height = static_cast<float>(list.Height());
    const auto vertices = list.VerticesOf(command);
    SDL_FPoint* p = place.Corners;
    for (int i = 0; i < 4; ++i) {
        p[i] = {vertices[i].Position.x, height - vertices[i].Position.y};
    }
    const SDL_FPoint e1{p[1].x - p[0].x, p[1].y - p[0].y};
    const SDL_FPoint e2{p[3].x - p[0].x, p[3].y - p[0].y};
    place.Width = std::hypot(e1.x, e1.y);
    place.Height = std::hypot(e2.x, e2.y);
    // The dot product divided by both lengths is the cosine of the corner, so sides up to about
    // 0.06 degrees off a right angle still pass as a rectangle.
    if (place.Width < 0.01f || place.Height < 0.01f ||
        std::abs(e1.x * e2.x + e1.y * e2.y) > 1e-3f * place.Width * place.Height) {
        return place;  // degenerate, or sheared: no rectangle copy can draw it
    }
    place.Rectangular = true;
    // With y downwards, positive angles turn clockwise, as SDL expects: a quad turned 90 degrees
    // counter-clockwise has its bottom side pointing to (0, -1) and gets -90.
    place.Angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979;
    place.U0 = vertices[0].Uv.x;
    place.U1 = vertices[1].Uv.x;
    place.VTop = vertices[3].Uv.y;
    place.VBottom = vertices[0].Uv.y;
    // A source rectangle cannot run backwards, so a reversed range is swapped and remembered as a
    // flip. The flips are toggled, so a reversed V range and a mirrored quad cancel out.
    if (place.U0 > place.U1) {
        std::swap(place.U0, place.U1);
        place.Flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (place.VTop > place.VBottom) {
        std::swap(place.VTop, place.VBottom);
        place.Flip ^= SDL_FLIP_VERTICAL;
    }
    // An unmirrored quad has a negative cross product here, as y points down. One mirrored left to
    // right has its bottom side at 180 degrees; that turn together with a vertical flip gives the
    // horizontal mirroring.
    if (e1.x * e2.y - e1.y * e2.x > 0.0f) {
        place.Flip ^= SDL_FLIP_VERTICAL;  // mirrored
    }
    place.Upright = std::abs(place.Angle) < 0.01 && place.Flip == SDL_FLIP_NONE;
    // Upright rectangles snap to whole pixels so that neighbouring parts meet exactly.
    const int x0 = static_cast<int>(std::lround(std::min(p[0].x, p[2].x)));
    const int x1 = static_cast<int>(std::lround(std::max(p[0].x, p[2].x)));
    const int y0 = static_cast<int>(std::lround(std::min(p[0].y, p[2].y)));
    const int y1 = static_cast<int>(std::lround(std::max(p[0].y, p[2].y)));
    // Edges are rounded, not the size: a part from 10.4 to 20.6 covers 10 to 21, and its neighbour
    // starts at 21. A part from 10.2 to 10.4 ends up with no width. Corners 0 and 2 bound the quad
    // only when it is upright, so other quads must not use this.
    place.Snapped = {x0, y0, x1 - x0, y1 - y0};
    return place;
}

// Keeps at least one pixel each way, so that a range narrower than a texel still has something to
// show.
SDL_Rect Renderer::SourceRect(const Placement& place, const Texture& texture) {
    const int x0 = static_cast<int>(std::lround(place.U0 * static_cast<float>(texture.Width)));
    const int x1 = static_cast<int>(std::lround(place.U1 * static_cast<float>(texture.Width)));
    const int y0 = static_cast<int>(std::lround(place.VTop * static_cast<float>(texture.Height)));
    const int y1 =
        static_cast<int>(std::lround(place.VBottom * static_cast<float>(texture.Height)));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// The upper edge of the area becomes the smaller y: at height 600, an area from 100 to 300 gives
// top 300 and height 200. A reversed area becomes an empty one.
SDL_Rect Renderer::ClipRectOf(const ClipRect& clip, int height) {
    const int x0 = static_cast<int>(std::lround(clip.Area.x));
    const int x1 = static_cast<int>(std::lround(clip.Area.xMax()));
    const int top = static_cast<int>(std::lround(static_cast<float>(height) - clip.Area.yMax()));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(height) - clip.Area.y));
    return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

// Calls SDL only when the clip changes. _clip holds a meaningful value only while _clipping is
// true, and code that sets SDL's clip directly has to reset _clipping as Draw does.
void Renderer::SetClip(const ClipRect& clip, int height) {
    if (!clip.Enabled) {
        if (_clipping) {
            SDL_RenderSetClipRect(_target, nullptr);
            _clipping = false;
        }
        return;
    }
    const SDL_Rect rect = ClipRectOf(clip, height);
    if (!_clipping || rect.x != _clip.x || rect.y != _clip.y || rect.w != _clip.w ||
        rect.h != _clip.h) {
        SDL_RenderSetClipRect(_target, &rect);
        _clip = rect;
        _clipping = true;
    }
}

// Fills in a part for a quad that is turned, mirrored or sheared. Returns false when the quad has
// no area to invert or covers no pixels.
bool Renderer::MapOnto(const DrawList& list, const DrawCommand& command, const Placement& place,
                       const Texture& texture, SoftwareCompositor::Part& part) {
    // The quad is the parallelogram p0 + a e1 + b e2 (a, b in 0..1) with texture coordinates
    // uv0 + a (uv1 - uv0) + b (uv3 - uv0): inverted, a target point gives its source point.
    const auto vertices = list.VerticesOf(command);
    const SDL_FPoint* p = place.Corners;
    const float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::abs(det) < 1e-6f) {
        return false;
    }
    const float ax = e2y / det, ay = -e2x / det;  // a = ax (x - p0.x) + ay (y - p0.y)
    const float bx = -e1y / det, by = e1x / det;  // b likewise
    // The source coordinate is out[0] + out[1] * x + out[2] * y. A quad from x = 10 to 60 showing
    // all of a 100-pixel texture gets out[1] = 2 and out[0] = -20, so x = 10 reads 0 and x = 60
    // reads 100.
    auto row = [&](float* out, float size, float uv0, float uv1, float uv3) {
        const float da = (uv1 - uv0) * size, db = (uv3 - uv0) * size;
        out[1] = da * ax + db * bx;
        out[2] = da * ay + db * by;
        out[0] = uv0 * size - out[1] * p[0].x - out[2] * p[0].y;
    };
    const float width = static_cast<float>(texture.Width);
    const float height = static_cast<float>(texture.Height);
    row(part.U, width, vertices[0].Uv.x, vertices[1].Uv.x, vertices[3].Uv.x);
    row(part.V, height, vertices[0].Uv.y, vertices[1].Uv.y, vertices[3].Uv.y);
    // What the quad shows of the texture, in its pixels.
    float u0 = 1.0f, u1 = 0.0f, v0 = 1.0f, v1 = 0.0f;
    for (int i = 0; i < 4; ++i) {
        u0 = std::min(u0, vertices[i].Uv.x);
        u1 = std::max(u1, vertices[i].Uv.x);
        v0 = std::min(v0, vertices[i].Uv.y);
        v1 = std::max(v1, vertices[i].Uv.y);
    }
    // The range is held to 0..1 and to at least one pixel in size, so coordinates beyond the
    // texture do not widen the area.
    const int sx = static_cast<int>(std::lround(std::max(u0, 0.0f) * width));
    const int sy = static_cast<int>(std::lround(std::max(v0, 0.0f) * height));
    part.MappedArea = {
        sx, sy, std::max(1, static_cast<int>(std::lround(std::min(u1, 1.0f) * width)) - sx),
        std::max(1, static_cast<int>(std::lround(std::min(v1, 1.0f) * height)) - sy)};
    part.Mapped = true;
    float left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    for (int i = 1; i < 4; ++i) {
        left = std::min(left, p[i].x);
        right = std::max(right, p[i].x);
        top = std::min(top, p[i].y);
        bottom = std::max(bottom, p[i].y);
    }
    // Rounded outwards so that pixels the quad covers only in part are included.
    const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
    part.To = {x0, y0, static_cast<int>(std::ceil(right)) - x0,
               static_cast<int>(std::ceil(bottom)) - y0};
    return part.To.w > 0 && part.To.h > 0;
}

// Collects all parts before it writes a pixel, so a command it cannot express returns false with
// the image untouched and Draw can start over through SDL. The parts point into stored textures,
// which is why eviction waits until the frame is done.
bool Renderer::Compose(const DrawList& list) {
    std::vector<SoftwareCompositor::Part> parts;
    parts.reserve(list.Commands().size());
    for (const DrawCommand& command : list.Commands()) {
        SoftwareCompositor::Part part;
        part.Tint = ToSdl(command.Tint);
        // Invisible commands are dropped before the checks below, so they cannot force the
        // fallback.
        if (part.Tint.a == 0) {
            continue;
        }
        if (!command.IsQuad) {
            return false;
        }
        const Placement place = Place(list, command);
        if (place.Width < 0.01f || place.Height < 0.01f) {
            continue;  // degenerate: nothing to draw
        }
        part.To = place.Snapped;
        if (command.Texture.Type == DrawTexture::Kind::None) {
            if (!place.Upright) {
                return false;
            }
        } else {
            Texture* texture = Fetch(command.Texture);
            if (texture == nullptr) {
                continue;
            }
            const SDL_Rect source = SourceRect(place, *texture);
            // A range that lies at the far edge can reach past it: U0 and U1 both at 1 give x =
            // Width with a width of 1.
            if (source.x + source.w > texture->Width || source.y + source.h > texture->Height) {
                return false;
            }
            part.Source = texture->Pixels.get();
            part.From = {source.x, source.y};
            part.Opaque = texture->Opaque;
            if (place.Upright && place.Rectangular && std::abs(place.Snapped.w - source.w) <= 2 &&
                std::abs(place.Snapped.h - source.h) <= 2) {
                // A raster made for this size is copied pixel for pixel.
                part.To.w = source.w;
                part.To.h = source.h;
            } else if (place.Upright && place.Rectangular) {
                // Stretched onto the whole-pixel rectangle, as the renderer's copy does.
                if (place.Snapped.w <= 0 || place.Snapped.h <= 0) {
                    continue;
                }
                // Source pixels per target pixel: 40 pixels shown across 80 give 0.5, and U at the
                // left edge is source.x. Without a turn, U follows x alone and V follows y alone.
                const float across = static_cast<float>(source.w) / place.Snapped.w;
                const float down = static_cast<float>(source.h) / place.Snapped.h;
                part.Mapped = true;
                part.MappedArea = source;
                part.U[0] = source.x - across * place.Snapped.x;
                part.U[1] = across;
                part.V[0] = source.y - down * place.Snapped.y;
                part.V[2] = down;
            } else if (!MapOnto(list, command, place, *texture, part)) {
                continue;
            }
        }
        part.Clipped = command.Clip.Enabled;
        part.Clip = ClipRectOf(command.Clip, list.Height());
        parts.push_back(part);
    }
    // Commands still queued in SDL would otherwise run after the compositor and paint over its
    // result.
    SDL_RenderFlush(_target);
    const SDL_Color background = ToSdl(list.Background());
    SoftwareCompositor::Compose(_image, background, parts);
    return true;
}

// The order matters: the frame number has to rise before anything is marked as used, finished
// rasters are taken in before drawing looks for them, and eviction comes after the last use of a
// texture.
void Renderer::Draw(const DrawList& list) {
    ++_frame;
    AdoptPrepared();
    _composed =
        _image != nullptr && _image->format->format == SDL_PIXELFORMAT_RGBA32 && Compose(list);
    if (!_composed) {
        // Set directly so that SDL's clip and the cached one agree before the first command; the
        // same after the loop leaves no clip behind for later drawing.
        SDL_RenderSetClipRect(_target, nullptr);
        _clipping = false;
        const SDL_Color background = ToSdl(list.Background());
        SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_target, background.r, background.g, background.b,
                               255);  // screens are opaque
        SDL_RenderClear(_target);
        for (const DrawCommand& command : list.Commands()) {
            DrawOne(list, command);
        }
        SDL_RenderSetClipRect(_target, nullptr);
        _clipping = false;
    }
    EvictUnused();
}

// Draws what a rectangle copy cannot: triangles, sheared quads and turned plain fills. A quad is
// split along the diagonal from corner 0 to 2; without indices, each three vertices in a row form
// a triangle. The tint travels in the vertices, as SDL_RenderGeometry ignores a texture's colour
// and alpha modulation.
void Renderer::DrawGeometry(SDL_Texture* texture, const DrawList& list, const DrawCommand& command,
                            SDL_Color color) {
    const float height = static_cast<float>(list.Height());
    std::vector<SDL_Vertex> vertices;
    for (const DrawVertex& v : list.VerticesOf(command)) {
        vertices.push_back({{v.Position.x, height - v.Position.y}, color, {v.Uv.x, v.Uv.y}});
    }
    static const int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
    if (texture != nullptr) {
        // DrawOne may have switched blending off on this same texture.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_target, texture, vertices.data(), static_cast<int>(vertices.size()),
                       command.IsQuad ? QuadIndices : nullptr, command.IsQuad ? 6 : 0);
}

void Renderer::DrawOne(const DrawList& list, const DrawCommand& command) {
    const SDL_Color color = ToSdl(command.Tint);
    if (color.a == 0) {
        return;
    }
    Texture* texture = nullptr;
    SDL_Texture* handle = nullptr;
    if (command.Texture.Type != DrawTexture::Kind::None) {
        texture = Fetch(command.Texture);
        handle = texture ? HandleOf(*texture) : nullptr;
        if (handle == nullptr) {
            return;
        }
    }
    SetClip(command.Clip, list.Height());
    // Safe to read here, because SetClip has just made _clip match an enabled clip.
    if (command.Clip.Enabled && (_clip.w == 0 || _clip.h == 0)) {
        return;
    }
    if (!command.IsQuad) {
        DrawGeometry(handle, list, command, color);
        return;
    }
    const Placement place = Place(list, command);
    if (!place.Rectangular) {
        if (place.Width >= 0.01f && place.Height >= 0.01f) {
            DrawGeometry(handle, list, command, color);
        }
        return;
    }
    // Only upright quads are drawn from the snapped rectangle; a turned one may have an empty one
    // and still be visible.
    if (place.Upright && (place.Snapped.w <= 0 || place.Snapped.h <= 0)) {
        return;
    }
    if (texture == nullptr) {
        if (!place.Upright) {
            DrawGeometry(nullptr, list, command, color);
            return;
        }
        SDL_SetRenderDrawBlendMode(_target,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_target, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(_target, &place.Snapped);
        return;
    }
    const SDL_Rect source = SourceRect(place, *texture);
    // Set on each draw, since commands with different tints can share one texture.
    SDL_SetTextureColorMod(handle, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(handle, color.a);
    // Opaque images need no blending, which the software renderer copies much faster.
    SDL_SetTextureBlendMode(
        handle, texture->Opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (place.Upright) {
        // A raster made for this size is copied pixel for pixel (a stretch by a pixel or two
        // would only blur it, and costs much more in software).
        SDL_Rect destination = place.Snapped;
        if (std::abs(destination.w - source.w) <= 2 && std::abs(destination.h - source.h) <= 2) {
            destination.w = source.w;
            destination.h = source.h;
        }
        SDL_RenderCopy(_target, handle, &source, &destination);
        return;
    }
    // SDL turns the copy about its centre, so the destination is the unturned rectangle around the
    // midpoint of corners 0 and 2. A centre at (120, 90) with size 40 by 20 gives a destination at
    // (100, 80).
    const SDL_FPoint* p = place.Corners;
    const SDL_FRect destination{(p[0].x + p[2].x) * 0.5f - place.Width * 0.5f,
                                (p[0].y + p[2].y) * 0.5f - place.Height * 0.5f, place.Width,
                                place.Height};
    SDL_RenderCopyExF(_target, handle, &source, &destination, place.Angle, nullptr,
                      static_cast<SDL_RendererFlip>(place.Flip));
}

// A texture last drawn in frame 10 survives through frame 100 and goes in frame 101. Its handle
// has to be destroyed first, as erasing the entry would lose the pointer.
void Renderer::EvictUnused() {
    std::erase_if(_textures, [&](auto& entry) {
        if (entry.second.LastUsed + (entry.second.Ahead ? FramesKeptAhead : FramesKeptUnused) >=
            _frame) {
            return false;
        }
        if (entry.second.Handle != nullptr) {
            SDL_DestroyTexture(entry.second.Handle);
        }
        return true;
    });
}

SurfacePtr Renderer::ReadPixels(std::string& error) const {
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface || width <= 0 || height <= 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    }
    // Reading goes by the viewport; a window that shows the game between bars has a viewport
    // smaller than the output, and the picture is the whole output, bars included.
    SDL_Rect viewport;
    SDL_RenderGetViewport(_target, &viewport);
    SDL_RenderSetViewport(_target, nullptr);
    const bool read = SDL_RenderReadPixels(_target, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           surface->pixels, surface->pitch) == 0;
    // The viewport is put back before the result is checked, so a failed read does not leave the
    // target changed.
    SDL_RenderSetViewport(_target, &viewport);
    if (!read) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    }
    return surface;
}

// IMG_SavePNG returns 0 on success. On failure, error comes either from the read or from the
// write.
bool Renderer::SavePng(const std::string& file, std::string& error) const {
    SurfacePtr pixels = ReadPixels(error);
    if (!pixels) {
        return false;
    }
    if (IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Engine
