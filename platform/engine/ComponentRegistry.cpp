/*
 * Keeps two maps that Add fills together, name to factory and C++ type to name, so that a
 * component can be created from its name and named from its type.
 */
#include "platform/engine/ComponentRegistry.h"

#include <map>

#include "platform/engine/Component.h"

namespace Engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::Factory> factories;
    std::map<std::type_index, std::string> names;
};

Registry& Instance() {
    // Built on first use, because registrations run in static initializers of other sources, whose
    // order is not fixed.
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentRegistry::Add(const char* name, std::type_index type, Factory factory) {
    // Adding a name again replaces its factory.
    Instance().factories[name] = std::move(factory);
    Instance().names[type] = name;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Instance().factories.find(name);
    return it == Instance().factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return Instance().factories.count(name) > 0;
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
    // Gives unknown types an empty string that outlives the call, since the result is a reference.
    static const std::string none;
    auto it = Instance().names.find(type);
    return it == Instance().names.end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Instance().factories) {
        out.push_back(name);
    }
    return out;
}

}  // namespace Engine
