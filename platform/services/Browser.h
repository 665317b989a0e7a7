// Opens web addresses for the game and the SDK: in the window through the desktop's browser
// (SDL's URL opener); headless, each address is appended to <data-dir>/opened_urls.jsonl
// instead, one line {"url": ...}, so that tests and people can see what would have opened.
// Only http and https addresses with a host are opened; anything else is refused and logged.
#pragma once

#include <string>

namespace Engine::Services {

class Browser {
public:
    enum class Target { Record, SystemBrowser };

    // The window chooses the system browser; headless runs and tests keep the record.
    static void SetTarget(Target target);
    static Target CurrentTarget();

    // True when the address was handed to the browser (or recorded).
    static bool Open(const std::string& url);
    // An http:// or https:// address with a host and no spaces or control characters.
    static bool IsOpenable(const std::string& url);

    static std::string RecordFile();
};

}  // namespace Engine::Services
