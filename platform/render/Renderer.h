// Executes draw lists on an SDL renderer: the window's (accelerated, or software without a
// GPU) or a software renderer on a surface in memory (headless). Sprite rasters and text
// images become textures kept while they are in use, with linear filtering and blended
// alpha; rectangles go through the renderer's copy (rotated and flipped as needed), other
// shapes through its triangle geometry.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <array>
#include <map>
#include <string>

#include "platform/media/SdlHandles.h"
#include "platform/render/DrawList.h"

namespace Engine {

class Renderer {
public:
    // Draws into `target`, which outlives this renderer.
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Target() const { return _target; }
    // The target's size in pixels.
    void OutputSize(int& width, int& height) const;

    // Clears to the list's background and draws every command.
    void Draw(const DrawList& list);
    // The pixels of what was drawn last, RGBA; null with `error` on failure.
    SurfacePtr ReadPixels(std::string& error) const;
    bool SavePng(const std::string& file, std::string& error) const;

    size_t TextureCount() const { return _textures.size(); }

private:
    struct Texture {
        SDL_Texture* Handle = nullptr;
        int Width = 0;
        int Height = 0;
        bool Opaque = false;
        std::uint64_t LastUsed = 0;
    };
    // What the texture shows: sprite or text id, the raster's transform and slicing, the tint.
    using Key = std::array<std::int64_t, 12>;

    Texture* Fetch(const DrawTexture& texture);
    Texture* Upload(Key key, SDL_Surface* surface);
    void DrawOne(const DrawList& list, const DrawCommand& command);
    void SetClip(const ClipRect& clip, int height);
    void DrawGeometry(Texture* texture, const DrawList& list, const DrawCommand& command, SDL_Color color);
    void EvictUnused();

    SDL_Renderer* _target;
    std::map<Key, Texture> _textures;
    std::uint64_t _frame = 0;
    bool _clipping = false;
    SDL_Rect _clip{};
};

}  // namespace Engine
