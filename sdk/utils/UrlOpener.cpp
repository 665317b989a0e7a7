#include "sdk/utils/UrlOpener.h"

#include "platform/engine/Log.h"

namespace corvel::Utils {
namespace {

UrlOpener::Opener& Current() {
    static UrlOpener::Opener opener;
    return opener;
}

}  // namespace

void UrlOpener::Open(const std::string& url) {
    if (Current()) {
        Current()(url);
        return;
    }
    Engine::Log::Error("No browser to open " + url);
}

void UrlOpener::SetOpener(Opener opener) {
    Current() = std::move(opener);
}

}  // namespace corvel::Utils
