// The preference store's file as the game finds it at launch.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    auto path = Fuzzing::ScratchFolder() / "prefs.json";
    Fuzzing::WriteFile(path, data, size);
    Engine::Prefs::UseFile(path.string());
    Engine::Prefs::GetInt("CurrentLevelIndex");
    Engine::Prefs::GetString("Localization_Language");
    Engine::Prefs::GetBool("MuteMusic");
    Engine::Prefs::SetInt("CurrentLevelIndex", 1);
    Engine::Prefs::Save();
    Engine::Prefs::UseMemory();
    return 0;
}
