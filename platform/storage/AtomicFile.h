// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file beside the target, are flushed to disk, and then replace the target by rename; the
// folder is synced too, so that the rename itself survives a power loss.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // False with `error` set when any step fails; the previous file is then untouched.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);
    // False when the path is not a readable regular file.
    static bool Read(const std::string& path, std::string& out);
};

}  // namespace Engine
