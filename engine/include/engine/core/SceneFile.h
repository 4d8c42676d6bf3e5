#pragma once
// Scene and prefab files. A scene file is {"objects":[object…]}; a prefab file is
// {"root":object}. An object:
//
//   {"name":"Desk", "tag":"CheckPoint", "layer":0, "active":true,
//    "position":[x,y,z], "rotation":[pitch,yaw,roll], "scale":[x,y,z],
//    "components":[{"type":"BoxCollider", "size":[1,1,1], "target":"Desk/Lamp"}],
//    "children":[object…]}
//
// or {"prefab":"prefabs/Crate.json", "name":…, "position":…, "overrides":{"Type":{field:…}}}.
// References are paths from the file's roots (for a prefab, from inside its root; "" is the
// root itself). An unknown component, field or reference is an error naming file, object
// and field.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

class Scene;
class GameObject;
class Transform;

/// Loads every object of the file into `scene`, then wakes them. False with `error` set
/// when the file is missing or wrong; nothing of it is left in the scene then.
bool LoadSceneFile(const std::filesystem::path& file, Scene& scene, std::string& error);

/// Loads from an already parsed document; `label` names it in errors.
bool LoadSceneJson(const nlohmann::ordered_json& doc, const std::string& label, Scene& scene,
                   std::string& error);

/// Instantiates a prefab file under `parent` in `scene`. Null with `error` set on failure.
GameObject* InstantiatePrefabFile(const std::filesystem::path& file, Scene& scene,
                                  Transform* parent, std::string& error);

}  // namespace gw
