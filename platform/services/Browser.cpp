/*
 * Checks that an address is a web address, then records it in a file or passes it to the system
 * browser, depending on a process-wide target that starts as Record. Open returns false for a
 * refused address, a failed write or a failed launch, and logs an error in each case.
 */
#include "platform/services/Browser.h"

#include <SDL.h>

#include <cctype>
#include <fstream>

#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataDir.h"

namespace Engine::Services {
namespace {

Browser::Target& CurrentTargetRef() {
    static Browser::Target target = Browser::Target::Record;
    return target;
}

// The scheme's length when the address starts with http:// or https:// in any case; else 0.
size_t WebSchemeLength(const std::string& url) {
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.size() < scheme.size()) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        }
        if (same) {
            return scheme.size();
        }
    }
    return 0;
}

bool Record(const std::string& url) {
    nlohmann::ordered_json line;
    line["url"] = url;
    std::ofstream out(Browser::RecordFile(), std::ios::app);
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out) {
        Log::Error("Browser: could not record the address in " + Browser::RecordFile());
        return false;
    }
    return true;
}

}  // namespace

void Browser::SetTarget(Target target) {
    CurrentTargetRef() = target;
}

Browser::Target Browser::CurrentTarget() {
    return CurrentTargetRef();
}

bool Browser::IsOpenable(const std::string& url) {
    const size_t scheme = WebSchemeLength(url);
    if (scheme == 0 || scheme == url.size() || url[scheme] == '/') {
        return false;
    }
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 letters, pass; as negative values
    // they would count as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Error("Browser: refused to open \"" + url + "\": only http and https addresses open");
        return false;
    }
    Log::Info("Browser: opening " + url);
    // Returns before SDL is reached, so no browser starts in this mode.
    if (CurrentTarget() == Target::Record) {
        return Record(url);
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("Browser: the system browser did not open: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Browser::RecordFile() {
    return DataDir::File("opened_urls.jsonl");
}

}  // namespace Engine::Services
