// Small pictures made on the spot: PNG and JPEG bytes of a flat colour, and a two-frame GIF.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Testing {

enum class ImageFormat { Png, Jpeg };

// A `width` x `height` picture of one colour, as the format's file bytes.
inline std::vector<unsigned char> ImageBytes(ImageFormat format, int width, int height,
                                             std::uint32_t rgba = 0xFF8000FF) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF,
                             rgba & 0xFF));
    const auto file = std::filesystem::temp_directory_path() /
                      ("lugora-test-image-" + std::to_string(::getpid()) +
                       (format == ImageFormat::Png ? ".png" : ".jpg"));
    if (format == ImageFormat::Png) {
        IMG_SavePNG(surface, file.c_str());
    } else {
        IMG_SaveJPG(surface, file.c_str(), 90);
    }
    SDL_FreeSurface(surface);
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return bytes;
}

// A 1 x 1 animation: a red frame for 0.1 s, then a blue one for 0.2 s.
inline std::vector<unsigned char> TwoFrameGif() {
    return {
        'G',  'I',  'F',  '8',  '9',  'a',  1, 0, 1, 0,  // screen 1 x 1
        0x80, 0,    0,                                   // a global table of two colours
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,              // red, blue
        0x21, 0xF9, 4,    0x04, 10,   0,    0, 0,        // 10 hundredths, keep the frame
        0x2C, 0,    0,    0,    0,    1,    0, 1, 0, 0,  // image 1 x 1
        2,    2,    0x44, 0x01, 0,                       // LZW: clear, 0, end
        0x21, 0xF9, 4,    0x04, 20,   0,    0, 0,        // 20 hundredths
        0x2C, 0,    0,    0,    0,    1,    0, 1, 0, 0,  //
        2,    2,    0x4C, 0x01, 0,                       // LZW: clear, 1, end
        0x3B,
    };
}

}  // namespace Testing
