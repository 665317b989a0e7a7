// Builds objects from content: scenes ({"objects": [...]}) and templates (one object), both
// in the object format of content/scenes and content/templates. A build is atomic: on a
// content error nothing is left behind and the error names the file, the JSON path and
// what was expected.
#pragma once

#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"

namespace Engine {

class SceneLoader {
public:
    // Adds the scene's objects to the active scene; false with `error` on a content error.
    static bool LoadScene(const std::string& contentPath, std::string& error);
    // World placement applied to a new template root before anything is enabled.
    struct Placement {
        Vector3 Position;
        Quaternion Rotation;
    };
    // A fresh object tree from a template; null with `error` on a content error.
    static GameObject* Instantiate(const std::string& templatePath, GameObject* parent,
                                   std::string& error, const Placement* placement = nullptr);
    // Builds objects from a parsed scene document (tests, tools).
    static bool LoadSceneJson(const Json& scene, const std::string& file, std::string& error);
    // The parsed template document, read once; null with `error` when unreadable.
    static const Json* TemplateJson(const std::string& templatePath, std::string& error);
    static void ClearCache();
};

// A fresh copy of a template; logs the content error and returns null on failure.
GameObject* Instantiate(const TemplateRef& templateRef, GameObject* parent = nullptr);
// The same with a position and rotation in world space.
GameObject* Instantiate(const TemplateRef& templateRef, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);

}  // namespace Engine
