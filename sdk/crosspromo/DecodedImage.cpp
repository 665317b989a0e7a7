#include "sdk/crosspromo/DecodedImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "sdk/crosspromo/ImageHeader.h"

namespace corvel::CrossPromo {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct RWDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWPtr = std::unique_ptr<SDL_RWops, RWDeleter>;

}  // namespace

std::shared_ptr<const DecodedImage> DecodedImage::Decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    RWPtr rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw) {
        return nullptr;
    }
    // Only the two formats promotional stills come in: the downloaded bytes never reach the
    // decoders of formats nobody sends.
    // The declared size is checked first: a small file may declare a huge picture, and the
    // decoder would allocate all of it.
    SurfacePtr surface;
    if (IMG_isPNG(rw.get())) {
        if (ImageHeader::Acceptable(ImageHeader::Png(bytes))) {
            surface.reset(IMG_LoadPNG_RW(rw.get()));
        }
    } else if (IMG_isJPG(rw.get())) {
        if (ImageHeader::Acceptable(ImageHeader::Jpeg(bytes))) {
            surface.reset(IMG_LoadJPG_RW(rw.get()));
        }
    }
    return surface ? FromSurface(surface.get()) : nullptr;
}

std::shared_ptr<const DecodedImage> DecodedImage::FromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || SDL_LockSurface(rgba.get()) != 0) {
        return nullptr;
    }
    auto texture = std::make_shared<DecodedImage>();
    texture->Width = rgba->w;
    texture->Height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    texture->Pixels.resize(row * static_cast<size_t>(rgba->h));
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(texture->Pixels.data() + row * static_cast<size_t>(y),
                    source + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    }
    SDL_UnlockSurface(rgba.get());
    return texture;
}

}  // namespace corvel::CrossPromo
