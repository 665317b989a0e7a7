/*
 * Keeps one folder path for the whole process, where empty means not chosen yet: Path settles on
 * the default at first use, and File builds on Path.
 */
#include "platform/storage/DataDir.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/ProcessState.h"

namespace Engine {
namespace {

std::string& Current() {
    static std::string path;
    return path;
}

// Unset: the next use picks the default folder again.
[[maybe_unused]] const bool stateRegistered =
    ProcessState::Register(StateScope::Process, "Engine.DataDir", [] { Current().clear(); });

}  // namespace

std::string DataDir::DefaultPath() {
    // A variable set to nothing counts as unset; without HOME too, the path is relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return (std::filesystem::path(xdg) / "lugora").string();
    }
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "lugora")
        .string();
}

bool DataDir::Set(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An existing folder is no error; Current changes only after this check, so a failed call
    // keeps the earlier folder.
    if (ec || !std::filesystem::is_directory(path)) {
        error = "cannot use data folder " + path + (ec ? ": " + ec.message() : "");
        return false;
    }
    Current() = path;
    return true;
}

const std::string& DataDir::Path() {
    if (Current().empty()) {
        std::string error;
        std::string fallback = DefaultPath();
        if (!Set(fallback, error)) {
            // Stored even though Set failed, so later calls return it without trying again.
            Current() = fallback;
        }
    }
    return Current();
}

std::string DataDir::File(const std::string& name) {
    return (std::filesystem::path(Path()) / name).string();
}

}  // namespace Engine
