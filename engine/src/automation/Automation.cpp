#include "engine/automation/Automation.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace gw::automation {

namespace {

// Function-local statics: registrations may run from static initialisers of other files.
std::map<std::string, QueryFn, std::less<>>& Queries() {
    static std::map<std::string, QueryFn, std::less<>> queries;
    return queries;
}
std::map<std::string, CommandFn, std::less<>>& Commands() {
    static std::map<std::string, CommandFn, std::less<>> commands;
    return commands;
}
std::map<std::string, TargetFn, std::less<>>& Resolvers() {
    static std::map<std::string, TargetFn, std::less<>> resolvers;
    return resolvers;
}

}  // namespace

void RegisterQuery(const std::string& name, QueryFn fn) { Queries()[name] = std::move(fn); }
void UnregisterQuery(const std::string& name) { Queries().erase(name); }

void RegisterTargetResolver(const std::string& prefix, TargetFn fn) {
    Resolvers()[prefix] = std::move(fn);
}

Transform* ResolveTarget(const std::string& target) {
    if (target.empty()) return nullptr;
    if (auto colon = target.find(':'); colon != std::string::npos) {
        auto it = Resolvers().find(target.substr(0, colon));
        if (it != Resolvers().end()) return it->second ? it->second(target.substr(colon + 1)) : nullptr;
    }
    if (GameObject* object = SceneManager::Find(target)) return object->transform();
    // "Generator0/SupplyArea": a path may start at a uniquely named object anywhere in the
    // scene, not only at a root, so scripts need not spell out how the level is grouped.
    const auto slash = target.find('/');
    if (slash == std::string::npos || slash == 0) return nullptr;
    GameObject* head = SceneManager::Find(target.substr(0, slash));
    if (!head) return nullptr;
    Transform* found = head->transform()->Find(target.substr(slash + 1));
    return found;
}

void RegisterCommand(const std::string& name, CommandFn fn) { Commands()[name] = std::move(fn); }
void UnregisterCommand(const std::string& name) { Commands().erase(name); }

const QueryFn* FindQuery(const std::string& name) {
    auto it = Queries().find(name);
    return it == Queries().end() || !it->second ? nullptr : &it->second;
}

const CommandFn* FindCommand(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() || !it->second ? nullptr : &it->second;
}

}  // namespace gw::automation
