/*
 * Turns JSON into live objects, either a scene's list of roots or a single template whose parsed
 * document is cached. Both ways meet in Build, which creates the objects recursively, resolves the
 * references between them and applies a placement, all inside one scene batch, so components are
 * enabled only when everything is in place. A LoadContext passes through every step, holding the
 * path to the current element and the failure, if any. After a failure the remaining steps are
 * skipped and the roots built so far are destroyed.
 */
#include "platform/engine/SceneLoader.h"

#include <functional>
#include <map>
#include <set>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Scene.h"

namespace Engine {
namespace {

// A map keeps its entries in place when others are added, which the pointers returned by
// TemplateJson depend on.
std::map<std::string, Json>& TemplateCache() {
    static std::map<std::string, Json> cache;
    return cache;
}

[[maybe_unused]] const bool stateRegistered = ProcessState::Register(
    StateScope::Process, "Engine.SceneLoader", [] { TemplateCache().clear(); });

void LoadTransform(const Json& j, Transform& t, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an object with position, rotationZ, rotation, scale");
        return;
    }
    FieldVisitor visitor(j, ctx);
    // Reading starts from the transform's current values, so a key that is absent leaves its part
    // unchanged.
    Vector3 position = t.LocalPosition();
    Vector3 scale = t.LocalScale();
    Quaternion rotation = t.LocalRotation();
    float rotationZ = 0.0f;
    visitor.Field("position", position);
    visitor.Field("scale", scale);
    visitor.Field("rotation", rotation);
    visitor.Field("rotationZ", rotationZ);
    visitor.Finish();
    // When both keys are given, rotationZ wins: with a rotation and "rotationZ": 90 the result is
    // 90 about Z alone. The test is for the key and not the value, since the default 0 would
    // otherwise wipe out a given rotation.
    if (j.contains("rotationZ")) {
        rotation = Quaternion::EulerZ(rotationZ);
    }
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    t.SetLocalRotation(rotation);
}

// Returns null only when nothing was created. Once the object exists it is returned even after a
// failure, so that Build can list it among the roots and remove it.
GameObject* BuildObject(const Json& j, GameObject* parent, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an object");
        return nullptr;
    }
    if (!j.contains("name") || !j["name"].is_string()) {
        ctx.Push("name");
        ctx.Fail("a string");
        ctx.Pop();
        return nullptr;
    }
    GameObject* object = GameObject::Create(j["name"].get<std::string>(), parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const std::set<std::string> known = {"name",      "tag",        "active",
                                                    "transform", "components", "children"};
        // A misspelt key, such as "component", fails the load with that key in the error path
        // instead of being ignored. This runs before any other key is applied.
        if (!known.count(it.key())) {
            ctx.Push(it.key());
            ctx.Fail("one of name, tag, active, transform, components, children");
            ctx.Pop();
            return object;
        }
    }
    // A fixed order (JSON objects are unordered): an object's components are created before
    // its children's, so creation order follows the hierarchy.
    auto field = [&](const char* key, auto&& read) {
        // After a failure the remaining keys are not read, so nothing more is built.
        if (!ctx.Failed() && j.contains(key)) {
            ctx.Push(key);
            read(j[key]);
            ctx.Pop();
        }
    };
    field("tag", [&](const Json& v) {
        v.is_string() ? object->SetTag(v.get<std::string>()) : ctx.Fail("a string");
    });
    field("active", [&](const Json& v) {
        v.is_boolean() ? object->SetActive(v.get<bool>()) : ctx.Fail("true or false");
    });
    field("transform", [&](const Json& v) { LoadTransform(v, object->GetTransform(), ctx); });
    field("components", [&](const Json& v) {
        if (!v.is_array()) {
            ctx.Fail("a list of components");
            return;
        }
        for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
            const Json& cj = v[i];
            ctx.PushIndex(i);
            std::string type = cj.is_object() && cj.contains("type") && cj["type"].is_string()
                                   ? cj["type"].get<std::string>()
                                   : "";
            // Null covers two cases, a missing or malformed type and a name that is not
            // registered; the message below tells them apart.
            Component* component = type.empty() ? nullptr : object->AddComponent(type);
            if (!component) {
                ctx.Push("type");
                ctx.Fail(type.empty() ? "a component type name"
                                      : "a registered component type, got \"" + type + "\"");
                ctx.Pop();
            } else {
                FieldVisitor visitor(cj, ctx);
                component->Fields(visitor);
                // A component without the key is enabled.
                bool enabled = true;
                visitor.Field("enabled", enabled);  // what dumps write, so they load back
                // "type" was read above and not through this visitor, so it is named here as a key
                // already dealt with.
                visitor.Finish({"type"});
                component->SetEnabled(enabled);
            }
            ctx.Pop();
        }
    });
    field("children", [&](const Json& v) {
        if (!v.is_array()) {
            ctx.Fail("a list of objects");
            return;
        }
        for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
            ctx.PushIndex(i);
            // The result can be dropped: the child is already attached to this object and is
            // destroyed with it if the load fails.
            BuildObject(v[i], object, ctx);
            ctx.Pop();
        }
    });
    return object;
}

// Builds the given top-level objects in one batch; on failure removes them again.
bool Build(const Json& objects, GameObject* parent, LoadContext& ctx,
           std::vector<GameObject*>& roots,
           const std::function<void(GameObject*)>& place = nullptr) {
    // Stays open until the function returns, so the cleanup below happens before the batch closes
    // and a failed load enables none of the components it destroyed.
    SceneBatch batch;
    for (size_t i = 0; i < objects.size() && !ctx.Failed(); ++i) {
        ctx.PushIndex(i);
        if (GameObject* o = BuildObject(objects[i], parent, ctx)) {
            roots.push_back(o);
        }
        ctx.Pop();
    }
    // Done after the last object is built, so a reference may point to one that comes later in the
    // list.
    if (!ctx.Failed()) {
        ctx.ResolveReferences(roots);
    }
    // Placing comes before the batch closes, so OnEnable already sees the final position and
    // rotation.
    if (!ctx.Failed() && place) {
        for (GameObject* o : roots) {
            place(o);
        }
    }
    if (ctx.Failed()) {
        for (GameObject* o : roots) {
            DestroyImmediate(o);
        }
        roots.clear();
        return false;
    }
    return true;
}

}  // namespace

bool SceneLoader::LoadSceneJson(const Json& scene, const std::string& file, std::string& error) {
    LoadContext ctx(file);
    // The size test rejects any top-level key besides "objects".
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array() ||
        scene.size() != 1) {
        error = file + ": (top): expected {\"objects\": [...]}";
        return false;
    }
    // Puts "objects" at the head of every error path. It needs no Pop, as the context ends with
    // this function.
    ctx.Push("objects");
    std::vector<GameObject*> roots;
    if (!Build(scene["objects"], nullptr, ctx, roots)) {
        error = ctx.Error();
        return false;
    }
    return true;
}

bool SceneLoader::LoadScene(const std::string& contentPath, std::string& error) {
    Json scene = Content::ReadJson(contentPath, error);
    return !scene.is_null() && LoadSceneJson(scene, contentPath, error);
}

GameObject* SceneLoader::Instantiate(const std::string& templatePath, GameObject* parent,
                                     std::string& error, const Placement* placement) {
    const Json* document = TemplateJson(templatePath, error);
    if (!document) {
        return nullptr;
    }
    LoadContext ctx(templatePath);
    std::vector<GameObject*> roots;
    // Overrides the position and rotation that the template gave its root, and leaves its scale.
    // The lambda dereferences placement, so it is handed to Build only when that is not null.
    auto place = [placement](GameObject* o) {
        o->GetTransform().SetPosition(placement->Position);
        o->GetTransform().SetRotation(placement->Rotation);
    };
    if (!Build(Json::array({*document}), parent, ctx, roots,
               placement ? std::function<void(GameObject*)>(place) : nullptr)) {
        error = ctx.Error();
        return nullptr;
    }
    // The document was wrapped in a list of one, so a successful build has exactly one root.
    return roots.front();
}

// The pointer leads into the cache and is valid until the cache is cleared, by ClearCache or by a
// reset of the process state. It should not be kept across either.
const Json* SceneLoader::TemplateJson(const std::string& templatePath, std::string& error) {
    auto& cache = TemplateCache();
    auto it = cache.find(templatePath);
    if (it == cache.end()) {
        Json parsed = Content::ReadJson(templatePath, error);
        // A failed read is not cached, so the next request tries the file again.
        if (parsed.is_null()) {
            return nullptr;
        }
        it = cache.emplace(templatePath, std::move(parsed)).first;
    }
    return &it->second;
}

void SceneLoader::ClearCache() {
    TemplateCache().clear();
}

// Failures are logged here and reported only as null, so the caller has to check the result.
GameObject* Instantiate(const TemplateRef& templateRef, GameObject* parent) {
    std::string error;
    GameObject* object = SceneLoader::Instantiate(templateRef.Path, parent, error);
    if (!object) {
        Log::Error(error);
    }
    return object;
}

GameObject* Instantiate(const TemplateRef& templateRef, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
    std::string error;
    // A local is enough, because the placement is used before the call returns.
    SceneLoader::Placement placement{position, rotation};
    GameObject* object = SceneLoader::Instantiate(templateRef.Path, parent, error, &placement);
    if (!object) {
        Log::Error(error);
    }
    return object;
}

}  // namespace Engine
