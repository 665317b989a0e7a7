// The authored records: a level, a world and an item kind read from the same file, each as the
// content store reads it.
#include "gameplay/levels/ItemData.h"
#include "gameplay/levels/Level.h"
#include "gameplay/levels/World.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    Fuzzing::WriteFile(Fuzzing::ScratchFolder() / "content/Records/Fuzz.json", data, size);
    std::string error;
    Engine::Records::ClearCache();
    Engine::Records::Load<Gameplay::Levels::Level>("Records/Fuzz.json", error);
    Engine::Records::ClearCache();
    Engine::Records::Load<Gameplay::Levels::World>("Records/Fuzz.json", error);
    Engine::Records::ClearCache();
    Engine::Records::LoadAll<Gameplay::Levels::ItemData>("Records", error);
    Engine::Records::ClearCache();
    return 0;
}
