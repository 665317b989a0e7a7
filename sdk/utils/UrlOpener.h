// Opens an address in the system browser through the browser service the host installs;
// the SDK itself reaches no browser.
#pragma once

#include <functional>
#include <string>

namespace corvel::Utils {

class UrlOpener {
public:
    using Opener = std::function<void(const std::string& url)>;

    // Without an opener the request is written to the log as an error.
    static void Open(const std::string& url);
    static void SetOpener(Opener opener);
};

}  // namespace corvel::Utils
