// What every fuzz target shares: a quiet engine, a scratch folder of the process's own for the
// files a loader reads, and a way to put the input there.
#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"

namespace Fuzzing {

// A folder under the system's temporary folder, made once per process.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("lugora-fuzz-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The engine as the game has it, minus the echo of every log line and with the data folder and
// the content root in the scratch folder.
inline void QuietEngine() {
    static const bool done = [] {
        Engine::Log::SetEcho(false);
        std::string error;
        Engine::DataDir::Set((ScratchFolder() / "data").string(), error);
        Engine::Content::SetRoot(ScratchFolder() / "content");
        Engine::Prefs::UseMemory();
        return true;
    }();
    (void)done;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Writes the input as the file at `path` (folders made as needed).
inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace Fuzzing
