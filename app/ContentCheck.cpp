/*
 * Parses the listed JSON templates and then loads four kinds of record, stopping at the first
 * failure, whose message is left in error.
 */
#include "app/ContentCheck.h"

#include "gameplay/levels/ItemData.h"
#include "gameplay/levels/ItemsManager.h"
#include "gameplay/levels/Level.h"
#include "gameplay/levels/LevelsManager.h"
#include "gameplay/levels/World.h"
#include "localization/LocalizationData.h"
#include "localization/LocalizationSystem.h"
#include "platform/engine/Content.h"
#include "platform/engine/SceneLoader.h"

namespace Main {
namespace {

template <typename T>
bool CheckRecords(const char* folder, std::string& error) {
    // The call's result isn't used here; the message is the sign of failure, so error must be
    // empty on entry or a leftover text would count as a fault.
    Engine::Records::LoadAll<T>(folder, error);
    return error.empty();
}

}  // namespace

bool CheckContent(std::string& error) {
    // Templates are parsed here and kept, so the first instantiation reads no file.
    for (const std::string& path : Engine::Content::List("templates", ".json")) {
        if (!Engine::SceneLoader::TemplateJson(path, error)) {
            return false;
        }
    }
    using Gameplay::Levels::LevelsManager;
    // The levels folder is gone through twice, once for each of its two record types; && skips the
    // remaining loads after a failure.
    return CheckRecords<Gameplay::Levels::ItemData>(Gameplay::Levels::ItemsManager::ItemsFolder,
                                                    error) &&
           CheckRecords<Gameplay::Levels::Level>(LevelsManager::LevelsFolder, error) &&
           CheckRecords<Gameplay::Levels::World>(LevelsManager::LevelsFolder, error) &&
           CheckRecords<Localization::LocalizationData>(
               Localization::LocalizationSystem::LocalizationFolder, error);
}

}  // namespace Main
