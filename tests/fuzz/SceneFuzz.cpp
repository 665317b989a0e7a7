// Scenes and templates: the same object-tree format, loaded with every component type of the
// game registered, then instantiated as a template.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::QuietEngine();
    Fuzzing::WriteFile(Fuzzing::ScratchFolder() / "content/scenes/Fuzz.json", data, size);
    Fuzzing::WriteFile(Fuzzing::ScratchFolder() / "content/templates/Fuzz.json", data, size);
    Engine::SceneLoader::ClearCache();
    std::string error;
    Engine::SceneLoader::LoadScene("scenes/Fuzz.json", error);
    Engine::SceneLoader::Instantiate("templates/Fuzz.json", nullptr, error);
    Engine::Scene::Active().Clear();
    return 0;
}
