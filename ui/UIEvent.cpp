/*
 * Keeps one table of callable methods for the whole program and runs an event's authored calls
 * through it. Each call is looked up by its target's own type name and its method name, and the
 * listeners added by code follow.
 */
#include "ui/UIEvent.h"

#include <map>
#include <utility>

#include "platform/engine/Log.h"

namespace Gameplay::UI {
namespace {

// A function-local static is built on first use, so registrations made while other source files
// initialise their globals find the map ready in whatever order they run.
std::map<std::pair<std::string, std::string>, UIMethods::Method>& Methods() {
    static std::map<std::pair<std::string, std::string>, UIMethods::Method> methods;
    return methods;
}

}  // namespace

void UIMethods::Add(const std::string& typeName, const std::string& method, Method call) {
    // Registering the same pair again replaces the earlier method.
    Methods()[{typeName, method}] = std::move(call);
}

const UIMethods::Method* UIMethods::Find(const std::string& typeName, const std::string& method) {
    auto it = Methods().find({typeName, method});
    return it == Methods().end() ? nullptr : &it->second;
}

void UIEvent::Invoke() {
    // A call may change the screens and with them this event's owner: run from a copy.
    const std::vector<UICall> calls = Calls;
    for (const UICall& call : calls) {
        Engine::Component* target = call.Target.Get();
        if (!target) {
            Engine::Log::Error("UI event target is missing for method: " + call.Method);
            continue;
        }
        const UIMethods::Method* method = UIMethods::Find(target->TypeName(), call.Method);
        if (!method) {
            Engine::Log::Error("Unknown UI method: " + target->TypeName() + "." + call.Method);
            continue;
        }
        (*method)(*target, call.Argument);
    }
    _listeners.Invoke();
}

}  // namespace Gameplay::UI
