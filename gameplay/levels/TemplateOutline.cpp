#include "gameplay/levels/TemplateOutline.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneLoader.h"

namespace Gameplay::Levels {

namespace {

// Keyed by the file itself, so that switching content folders never gives stale outlines.
std::map<std::string, std::vector<Engine::Vector2>>& Cache() {
    static std::map<std::string, std::vector<Engine::Vector2>> cache;
    return cache;
}

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Process, "Levels.TemplateOutline", [] { Cache().clear(); });

}  // namespace

const std::vector<Engine::Vector2>& TemplateOutline::Of(const Engine::TemplateRef& templateRef) {
    auto& cache = Cache();
    const std::string key = Engine::Content::Resolve(templateRef.Path).string();
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    std::vector<Engine::Vector2> points;
    std::string error;
    const Engine::Json* document = Engine::SceneLoader::TemplateJson(templateRef.Path, error);
    if (document && document->contains("components") && (*document)["components"].is_array()) {
        for (const auto& component : (*document)["components"]) {
            // Compared as JSON: a component that is not an object, or a "type" that is not text,
            // is simply not the outline.
            if (component.is_object() && component.contains("type") &&
                component["type"] == "PolygonCollider2D" && component.contains("Points")) {
                Engine::LoadContext ctx(templateRef.Path);
                Engine::FieldVisitor visitor(component, ctx);
                visitor.Field("Points", points);
                error = ctx.Error();
                break;
            }
        }
    }
    if (points.empty()) {
        Engine::Log::Error(error.empty() ? templateRef.Path + " has no polygon outline" : error);
    }
    return cache.emplace(key, std::move(points)).first->second;
}

}  // namespace Gameplay::Levels
