#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Log.h"

namespace Engine {

namespace {

// Frames a texture is kept after it was last drawn.
constexpr std::uint64_t FramesKeptUnused = 90;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The nine parts of a sliced raster stretched into an image of the drawn size: corners as
// they are, edges along their length, the middle both ways. `scale` is the raster's pixels
// per native pixel; `edges` the drawn border in pixels.
SurfacePtr Slice(SDL_Surface* raster, const SpriteBorder& native, float scale, int width, int height,
                 const SpriteBorder& edges) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out) {
        return nullptr;
    }
    SDL_FillRect(out.get(), nullptr, 0);
    auto cut = [&](float v) { return static_cast<int>(std::lround(v * scale)); };
    const int sx[4] = {0, cut(native.Left), raster->w - cut(native.Right), raster->w};
    const int sy[4] = {0, cut(native.Top), raster->h - cut(native.Bottom), raster->h};  // from the top
    const int dx[4] = {0, static_cast<int>(edges.Left), width - static_cast<int>(edges.Right), width};
    const int dy[4] = {0, static_cast<int>(edges.Top), height - static_cast<int>(edges.Bottom), height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect from{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            SDL_Rect to{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) {
                SDL_SoftStretchLinear(raster, &from, out.get(), &to);
            }
        }
    }
    return out;
}

// Multiplies every pixel of an RGBA image by a colour.
void Multiply(SDL_Surface* image, const Color& tint) {
    const int k[4] = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a)};
    for (int y = 0; y < image->h; ++y) {
        auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
        for (int i = 0; i < image->w * 4; ++i) {
            row[i] = static_cast<Uint8>((row[i] * k[i % 4] + 127) / 255);
        }
    }
}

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

}  // namespace

Renderer::Renderer(SDL_Renderer* target) : _target(target) {}

Renderer::~Renderer() {
    for (auto& [key, texture] : _textures) {
        SDL_DestroyTexture(texture.Handle);
    }
}

void Renderer::OutputSize(int& width, int& height) const {
    width = 0;
    height = 0;
    SDL_GetRendererOutputSize(_target, &width, &height);
}

Renderer::Texture* Renderer::Upload(Key key, SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* handle = SDL_CreateTextureFromSurface(_target, surface);
    if (handle == nullptr) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    Texture& texture = _textures[key];
    texture = {handle, surface->w, surface->h, IsOpaque(surface), _frame};
    return &texture;
}

Renderer::Texture* Renderer::Fetch(const DrawTexture& texture) {
    auto fixed = [](float v) { return static_cast<std::int64_t>(std::lround(v * 4096.0f)); };
    const SpriteTransform& t = texture.Transform;
    const SpriteBorder& b = texture.SlicedBorder;
    const Key key{texture.Type == DrawTexture::Kind::Sprite ? static_cast<std::int64_t>(texture.Image.Id())
                                                            : -static_cast<std::int64_t>(texture.Text ? texture.Text->Id : 0),
                  fixed(t.A), fixed(t.B), fixed(t.C), fixed(t.D), texture.SlicedWidth, texture.SlicedHeight,
                  fixed(b.Left), fixed(b.Bottom), fixed(b.Right), fixed(b.Top),
                  (std::int64_t{Channel(texture.Tint.r)} << 24) | (std::int64_t{Channel(texture.Tint.g)} << 16) |
                      (std::int64_t{Channel(texture.Tint.b)} << 8) | std::int64_t{Channel(texture.Tint.a)}};
    if (auto it = _textures.find(key); it != _textures.end()) {
        it->second.LastUsed = _frame;
        return &it->second;
    }
    SurfacePtr image;
    if (texture.Type == DrawTexture::Kind::Sprite) {
        image = texture.Image.Rasterize(texture.Transform);
        if (image && texture.SlicedWidth > 0) {
            image = Slice(image.get(), texture.Image.Border(), texture.Transform.A, texture.SlicedWidth,
                          texture.SlicedHeight, texture.SlicedBorder);
        }
    } else if (texture.Text && texture.Text->Surface) {
        image.reset(SDL_DuplicateSurface(texture.Text->Surface.get()));
    }
    if (image && !(texture.Tint == Color::White())) {
        Multiply(image.get(), texture.Tint);
    }
    return Upload(key, image.get());
}

void Renderer::SetClip(const ClipRect& clip, int height) {
    if (!clip.Enabled) {
        if (_clipping) {
            SDL_RenderSetClipRect(_target, nullptr);
            _clipping = false;
        }
        return;
    }
    const int x0 = static_cast<int>(std::lround(clip.Area.x));
    const int x1 = static_cast<int>(std::lround(clip.Area.xMax()));
    const int top = static_cast<int>(std::lround(static_cast<float>(height) - clip.Area.yMax()));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(height) - clip.Area.y));
    const SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (!_clipping || rect.x != _clip.x || rect.y != _clip.y || rect.w != _clip.w || rect.h != _clip.h) {
        SDL_RenderSetClipRect(_target, &rect);
        _clip = rect;
        _clipping = true;
    }
}

void Renderer::Draw(const DrawList& list) {
    ++_frame;
    SDL_RenderSetClipRect(_target, nullptr);
    _clipping = false;
    const SDL_Color background = ToSdl(list.Background());
    SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_target, background.r, background.g, background.b, 255);  // screens are opaque
    SDL_RenderClear(_target);
    for (const DrawCommand& command : list.Commands()) {
        DrawOne(list, command);
    }
    SDL_RenderSetClipRect(_target, nullptr);
    _clipping = false;
    EvictUnused();
}

void Renderer::DrawGeometry(Texture* texture, const DrawList& list, const DrawCommand& command, SDL_Color color) {
    const float height = static_cast<float>(list.Height());
    std::vector<SDL_Vertex> vertices;
    for (const DrawVertex& v : list.VerticesOf(command)) {
        vertices.push_back({{v.Position.x, height - v.Position.y}, color, {v.Uv.x, v.Uv.y}});
    }
    static const int QuadIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(_target, SDL_BLENDMODE_BLEND);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture->Handle, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(_target, texture ? texture->Handle : nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       command.IsQuad ? QuadIndices : nullptr, command.IsQuad ? 6 : 0);
}

void Renderer::DrawOne(const DrawList& list, const DrawCommand& command) {
    const SDL_Color color = ToSdl(command.Tint);
    if (color.a == 0) {
        return;
    }
    Texture* texture = nullptr;
    if (command.Texture.Type != DrawTexture::Kind::None) {
        texture = Fetch(command.Texture);
        if (texture == nullptr) {
            return;
        }
    }
    SetClip(command.Clip, list.Height());
    if (command.Clip.Enabled && (_clip.w == 0 || _clip.h == 0)) {
        return;
    }
    if (!command.IsQuad) {
        DrawGeometry(texture, list, command, color);
        return;
    }
    // Corners in the renderer's space (origin top-left): bottom-left, bottom-right, top-right, top-left.
    const float height = static_cast<float>(list.Height());
    const auto vertices = list.VerticesOf(command);
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = {vertices[i].Position.x, height - vertices[i].Position.y};
    }
    const SDL_FPoint e1{p[1].x - p[0].x, p[1].y - p[0].y};
    const SDL_FPoint e2{p[3].x - p[0].x, p[3].y - p[0].y};
    const float w = std::hypot(e1.x, e1.y);
    const float h = std::hypot(e2.x, e2.y);
    if (w < 0.01f || h < 0.01f) {
        return;
    }
    if (std::abs(e1.x * e2.x + e1.y * e2.y) > 1e-3f * w * h) {
        DrawGeometry(texture, list, command, color);  // sheared: no rectangle copy can draw it
        return;
    }
    const double angle = std::atan2(e1.y, e1.x) * 180.0 / 3.14159265358979;
    const bool mirrored = e1.x * e2.y - e1.y * e2.x > 0.0f;
    float u0 = vertices[0].Uv.x;
    float u1 = vertices[1].Uv.x;
    float vTop = vertices[3].Uv.y;
    float vBottom = vertices[0].Uv.y;
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip ^= SDL_FLIP_VERTICAL;
    }
    if (mirrored) {
        flip ^= SDL_FLIP_VERTICAL;
    }
    const bool upright = std::abs(angle) < 0.01 && flip == SDL_FLIP_NONE;
    // Upright rectangles snap to whole pixels so that neighbouring parts meet exactly.
    const int x0 = static_cast<int>(std::lround(std::min(p[0].x, p[2].x)));
    const int x1 = static_cast<int>(std::lround(std::max(p[0].x, p[2].x)));
    const int y0 = static_cast<int>(std::lround(std::min(p[0].y, p[2].y)));
    const int y1 = static_cast<int>(std::lround(std::max(p[0].y, p[2].y)));
    const SDL_Rect snapped{x0, y0, x1 - x0, y1 - y0};
    if (upright && (snapped.w <= 0 || snapped.h <= 0)) {
        return;
    }
    if (texture == nullptr) {
        if (!upright) {
            DrawGeometry(nullptr, list, command, color);
            return;
        }
        SDL_SetRenderDrawBlendMode(_target, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_target, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(_target, &snapped);
        return;
    }
    const int sx0 = static_cast<int>(std::lround(u0 * static_cast<float>(texture->Width)));
    const int sx1 = static_cast<int>(std::lround(u1 * static_cast<float>(texture->Width)));
    const int sy0 = static_cast<int>(std::lround(vTop * static_cast<float>(texture->Height)));
    const int sy1 = static_cast<int>(std::lround(vBottom * static_cast<float>(texture->Height)));
    const SDL_Rect source{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    SDL_SetTextureColorMod(texture->Handle, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture->Handle, color.a);
    // Opaque images need no blending, which the software renderer copies much faster.
    SDL_SetTextureBlendMode(texture->Handle,
                            texture->Opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (upright) {
        // A raster made for this size is copied pixel for pixel (a stretch by a pixel or two
        // would only blur it, and costs much more in software).
        SDL_Rect destination = snapped;
        if (std::abs(destination.w - source.w) <= 2 && std::abs(destination.h - source.h) <= 2) {
            destination.w = source.w;
            destination.h = source.h;
        }
        SDL_RenderCopy(_target, texture->Handle, &source, &destination);
        return;
    }
    const SDL_FRect destination{(p[0].x + p[2].x) * 0.5f - w * 0.5f, (p[0].y + p[2].y) * 0.5f - h * 0.5f, w, h};
    SDL_RenderCopyExF(_target, texture->Handle, &source, &destination, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::EvictUnused() {
    std::erase_if(_textures, [&](auto& entry) {
        if (entry.second.LastUsed + FramesKeptUnused >= _frame) {
            return false;
        }
        SDL_DestroyTexture(entry.second.Handle);
        return true;
    });
}

SurfacePtr Renderer::ReadPixels(std::string& error) const {
    int width = 0;
    int height = 0;
    OutputSize(width, height);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface || width <= 0 || height <= 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(_target, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    }
    return surface;
}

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
