#include "sdk/crosspromo/CrossPromoGif.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

#include "sdk/crosspromo/ImageHeader.h"

namespace corvel::CrossPromo {
namespace {

struct AnimationDeleter {
    void operator()(IMG_Animation* animation) const { IMG_FreeAnimation(animation); }
};

struct RWDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

}  // namespace

std::optional<CrossPromoGif> CrossPromoGif::Decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    std::unique_ptr<SDL_RWops, RWDeleter> rw(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!rw || !IMG_isGIF(rw.get()) || !ImageHeader::Acceptable(ImageHeader::Gif(bytes))) {
        return std::nullopt;
    }
    std::unique_ptr<IMG_Animation, AnimationDeleter> animation(IMG_LoadGIFAnimation_RW(rw.get()));
    if (!animation || animation->count <= 0) {
        return std::nullopt;
    }
    CrossPromoGif gif;
    gif.Width = animation->w;
    gif.Height = animation->h;
    for (int i = 0; i < animation->count; ++i) {
        auto texture = DecodedImage::FromSurface(animation->frames[i]);
        if (!texture) {
            return std::nullopt;
        }
        // The decoder gives each frame's delay in milliseconds.
        gif.Frames.push_back(
            {std::move(texture), static_cast<float>(animation->delays[i]) / 1000.0f});
    }
    return gif;
}

}  // namespace corvel::CrossPromo
