// Opens an address in the system browser through the platform's browser service, which
// opens only http and https addresses. Tests may put an opener of their own in its place.
#pragma once

#include <functional>
#include <string>

namespace corvel::Utils {

class UrlOpener {
public:
    using Opener = std::function<void(const std::string& url)>;

    static void Open(const std::string& url);
    // Replaces the browser service; an empty opener puts it back.
    static void SetOpener(Opener opener);
};

}  // namespace corvel::Utils
