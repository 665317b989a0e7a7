#include "platform/engine/ProcessState.h"

#include <map>
#include <utility>

namespace Engine {
namespace {

// Sorted by scope, then name: registration happens in static initialization, whose order
// between files is not fixed, and a reset must not depend on it.
std::map<std::pair<StateScope, std::string>, std::function<void()>>& Owners() {
    static std::map<std::pair<StateScope, std::string>, std::function<void()>> owners;
    return owners;
}

}  // namespace

bool ProcessState::Register(StateScope scope, const std::string& name,
                            std::function<void()> reset) {
    Owners()[{scope, name}] = std::move(reset);
    return true;
}

void ProcessState::ResetAll() {
    for (StateScope scope : {StateScope::Objects, StateScope::Sdk, StateScope::Process}) {
        Reset(scope);
    }
}

void ProcessState::Reset(StateScope scope) {
    for (auto& [key, reset] : Owners()) {
        if (key.first == scope) {
            reset();
        }
    }
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const auto& entry : Owners()) {
        names.push_back(entry.first.second);
    }
    return names;
}

}  // namespace Engine
