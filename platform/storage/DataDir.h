// The persistent data folder: --data-dir, else $XDG_DATA_HOME/lugora, else
// ~/.local/share/lugora. Preferences, logs and the SDK's store live here.
#pragma once

#include <string>

namespace Engine {

class DataDir {
public:
    // Uses this folder (created if missing); false with `error` when it cannot be made.
    static bool Set(const std::string& path, std::string& error);
    // The folder in use; the default one when Set was never called.
    static const std::string& Path();
    // A file inside the folder.
    static std::string File(const std::string& name);
    static std::string DefaultPath();
};

}  // namespace Engine
