// Component types by name, so that scenes and templates can name them in content and dumps
// can show them. Each component's source registers it once:
//   namespace Gameplay { LUGORA_REGISTER_COMPONENT(WorldItem); }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <typename T>
    static bool Register(const char* name) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
        return true;
    }
    // Null when the name is not registered.
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    // "" for an unregistered type.
    static const std::string& NameOf(std::type_index type);
    static std::vector<std::string> Names();

private:
    static void Add(const char* name, std::type_index type, Factory factory);
};

}  // namespace Engine

#define LUGORA_REGISTER_COMPONENT(Type)                         \
    [[maybe_unused]] static const bool lugoraRegistered##Type = \
        ::Engine::ComponentRegistry::Register<Type>(#Type)
