/*
 * Builds a JSON picture of the active scene by walking the hierarchy depth first into one flat
 * list, in which a parent comes before its children, and then running the added sections. The
 * sections live in a function-local static, so other files can add theirs during static
 * initialization.
 */
#include "platform/engine/SceneDump.h"

#include <fstream>
#include <map>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace Engine {
namespace {

std::map<std::string, std::function<Json()>>& Sections() {
    static std::map<std::string, std::function<Json()>> sections;
    return sections;
}

void DumpObject(GameObject* object, Json& out) {
    // Returning here leaves out the whole subtree, including children that are not hidden
    // themselves.
    if (object->IsHidden()) {
        return;
    }
    Transform& t = object->GetTransform();
    Vector3 p = t.Position();
    Vector3 s = t.LocalScale();
    Json components = Json::array();
    for (const auto& c : object->Components()) {
        Json fields = Json::object();
        fields["type"] = c->TypeName();
        fields["enabled"] = c->Enabled();
        FieldVisitor visitor(fields);
        // The same Fields method serves loading and dumping; the visitor it is given decides the
        // direction.
        c->Fields(visitor);
        components.push_back(std::move(fields));
    }
    out.push_back({{"path", object->Path()},
                   {"name", object->Name()},
                   {"tag", object->Tag()},
                   {"active", object->ActiveSelf()},
                   {"activeInHierarchy", object->ActiveInHierarchy()},
                   {"position", {p.x, p.y, p.z}},
                   {"rotationZ", t.EulerZ()},
                   {"scale", {s.x, s.y, s.z}},
                   {"components", std::move(components)}});
    for (Transform* child : t.Children()) {
        DumpObject(child->GetGameObject(), out);
    }
}

}  // namespace

Json SceneDump::Build() {
    Json objects = Json::array();
    for (GameObject* root : Scene::Active().Roots()) {
        DumpObject(root, objects);
    }
    Json out = {{"time", Time::GameTime()}, {"objects", std::move(objects)}};
    for (const auto& [key, section] : Sections()) {
        // Computed anew for each dump. A section keyed "time" or "objects" would replace the
        // built-in entry.
        out[key] = section();
    }
    return out;
}

bool SceneDump::Write(const std::string& file, std::string& error) {
    // Opened before Build, so an unwritable path fails without running any section.
    std::ofstream stream(file, std::ios::trunc);
    if (!stream) {
        error = "cannot write " + file;
        return false;
    }
    stream << Build().dump(1) << '\n';
    return static_cast<bool>(stream);
}

void SceneDump::AddSection(const std::string& key, std::function<Json()> section) {
    Sections()[key] = std::move(section);
}

}  // namespace Engine
