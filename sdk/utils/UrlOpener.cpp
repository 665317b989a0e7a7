/*
 * Passes an address to the replacement opener if one is set, else to the browser service. The
 * choice is made anew on each call.
 */
#include "sdk/utils/UrlOpener.h"

#include "platform/services/Browser.h"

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
    Engine::Services::Browser::Open(url);
}

void UrlOpener::SetOpener(Opener opener) {
    Current() = std::move(opener);
}

}  // namespace corvel::Utils
