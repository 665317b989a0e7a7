// Executes draw lists on an SDL renderer: the window's (accelerated, or software without a
// GPU) or a software renderer on an image in memory (headless). Sprite rasters and text
// images become textures, kept while they are in use, with linear filtering and blended
// alpha. A sprite whose size is changing is drawn from a raster of it at a near scale when
// there is one; rasters wanted soon can be made ahead on a background thread. Rectangles go through
// the renderer's copy (turned and flipped as needed), other shapes through its triangle geometry;
// on an image in memory, frames made only of copies (upright pixel for pixel, or stretched and
// turned) and upright plain rectangles are composed straight into it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/media/SdlHandles.h"
#include "platform/render/DrawList.h"
#include "platform/render/RasterWorker.h"
#include "platform/render/SoftwareCompositor.h"

namespace Engine {

class Renderer {
public:
    // Draws into `target`, which outlives this renderer. `image` is the RGBA image a
    // software target draws into, when there is one.
    explicit Renderer(SDL_Renderer* target, SDL_Surface* image = nullptr);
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

    // Starts making, on the background thread, the sprite rasters of this list that are not
    // made yet (a list built for how the screen will look in a few frames).
    void Prepare(const DrawList& list);
    // The same for one sprite texture.
    void Prepare(const DrawTexture& texture);

    size_t TextureCount() const { return _textures.size(); }
    // Rasters and text images made while drawing (not ahead), since the renderer was made.
    size_t ImagesMadeWhileDrawing() const { return _madeWhileDrawing; }
    // Whether the last frame was composed straight into the image.
    bool LastFrameComposed() const { return _composed; }

private:
    struct Texture {
        SDL_Texture* Handle = nullptr;  // made once the renderer draws with it
        SurfacePtr Pixels;              // kept for composing into the image
        int Width = 0;
        int Height = 0;
        bool Opaque = false;
        std::uint64_t LastUsed = 0;
        // Made ahead and not drawn yet: kept longer, until what it was made for appears.
        bool Ahead = false;
    };
    // What the texture shows: sprite or text id, the raster's transform and slicing, the tint.
    using Key = std::array<std::int64_t, 12>;
    // A quad's place on the target (origin top-left) and the part of its image it shows.
    struct Placement {
        SDL_FPoint Corners[4];
        float Width = 0.0f;
        float Height = 0.0f;
        bool Rectangular = false;
        double Angle = 0.0;
        int Flip = SDL_FLIP_NONE;
        bool Upright = false;
        SDL_Rect Snapped{};
        float U0 = 0.0f;
        float U1 = 1.0f;
        float VTop = 0.0f;
        float VBottom = 1.0f;
    };

    static Key KeyOf(const DrawTexture& texture);
    Texture* Fetch(const DrawTexture& texture);
    // A texture of the same sprite at a near scale, for a sprite whose size is changing.
    Texture* StandIn(const Key& key);
    Texture& Store(const Key& key, SurfacePtr image);
    void AdoptPrepared();
    SDL_Texture* HandleOf(Texture& texture);
    static Placement Place(const DrawList& list, const DrawCommand& command);
    static SDL_Rect SourceRect(const Placement& place, const Texture& texture);
    static SDL_Rect ClipRectOf(const ClipRect& clip, int height);
    bool Compose(const DrawList& list);
    // Makes `part` a copy of what the command's quad shows of `texture`, mapped onto the
    // quad; false when the quad covers no pixel.
    static bool MapOnto(const DrawList& list, const DrawCommand& command, const Placement& place,
                        const Texture& texture, SoftwareCompositor::Part& part);
    void DrawOne(const DrawList& list, const DrawCommand& command);
    void SetClip(const ClipRect& clip, int height);
    void DrawGeometry(SDL_Texture* texture, const DrawList& list, const DrawCommand& command,
                      SDL_Color color);
    void EvictUnused();

    SDL_Renderer* _target;
    SDL_Surface* _image;
    std::map<Key, Texture> _textures;
    std::map<Key, std::uint64_t> _preparing;  // tickets of the worker's jobs
    std::map<std::uint64_t, Key> _preparedKeys;
    size_t _madeWhileDrawing = 0;
    std::uint64_t _frame = 0;
    bool _clipping = false;
    SDL_Rect _clip{};
    bool _composed = false;
    // Last, so that it stops before anything its jobs' results would go into.
    RasterWorker _worker;
};

}  // namespace Engine
