/*
 * Maps a content type to a string literal; a value outside the enumeration matches no case and
 * also ends up as "Unknown".
 */
#include "sdk/content/ContentAsset.h"

namespace corvel::Content {

const char* ContentTypeName(Config::ContentType type) {
    switch (type) {
        case Config::ContentType::Image:
            return "Image";
        case Config::ContentType::Gif:
            return "Gif";
        case Config::ContentType::Video:
            return "Video";
        case Config::ContentType::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace corvel::Content
