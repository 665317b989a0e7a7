// A parameterless event of the screens whose listeners are either authored in content, as
// calls of named methods on components of the same file, or added by code. Screens bind
// their buttons and animation hooks this way: {"Target": {"ref": "MasterCanvas", "component":
// "UIMasterCanvas"}, "Method": "Show", "Argument": "Levels"}.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Fields.h"

namespace Gameplay::UI {

// One authored listener: a registered method of the target component, with its argument
// (empty for methods that take none).
struct UICall {
    Engine::Ref<Engine::Component> Target;
    std::string Method;
    std::string Argument;

    void Fields(Engine::FieldVisitor& v) {
        v.Field("Target", Target);
        v.Field("Method", Method);
        v.Field("Argument", Argument);
    }
};

// The methods that authored calls may name, by component type name and method name. Each
// component registers its own from its source file:
//   const bool registered = UIMethods::Register<UIMasterCanvas>("UIMasterCanvas", "Show",
//       [](UIMasterCanvas& canvas, const std::string& name) { canvas.Show(name); });
class UIMethods {
public:
    using Method = std::function<void(Engine::Component&, const std::string& argument)>;

    template <typename T>
    static bool Register(const std::string& typeName, const std::string& method,
                         std::function<void(T&, const std::string&)> call) {
        Add(typeName, method,
            [call = std::move(call)](Engine::Component& target, const std::string& argument) {
                call(static_cast<T&>(target), argument);
            });
        return true;
    }
    // Null when the type has no method of that name.
    static const Method* Find(const std::string& typeName, const std::string& method);

private:
    static void Add(const std::string& typeName, const std::string& method, Method call);
};

class UIEvent {
public:
    std::vector<UICall> Calls;

    Engine::Event<>::Token AddListener(std::function<void()> listener) {
        return _listeners.Add(std::move(listener));
    }
    void RemoveListener(Engine::Event<>::Token token) { _listeners.Remove(token); }
    void RemoveAllListeners() { _listeners.Reset(); }
    bool HasListeners() const { return !Calls.empty() || _listeners.HandlerCount() > 1; }

    // Runs the authored calls in order, then the listeners added by code. A call whose
    // target is gone or whose method is unknown is logged and skipped.
    void Invoke();

private:
    Engine::Event<> _listeners;
};

}  // namespace Gameplay::UI

// Content: a list of calls; listeners added by code are not part of it.
template <>
struct Engine::FieldTraits<Gameplay::UI::UIEvent> {
    static void Load(const Json& j, Gameplay::UI::UIEvent& v, LoadContext& ctx) {
        FieldTraits<std::vector<Gameplay::UI::UICall>>::Load(j, v.Calls, ctx);
    }
    static Json Dump(const Gameplay::UI::UIEvent& v) {
        return FieldTraits<std::vector<Gameplay::UI::UICall>>::Dump(v.Calls);
    }
};
