#pragma once
// Scene and prefab files: JSON documents of game objects (see docs/CONTENT.md). Loading builds
// every object inactive, sets all fields and references, then activates, so that Awake and
// OnEnable see a complete file. A wrong file throws FormatException naming the file, the object
// and the field; nothing half-built is left behind.
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Reflection.h"

namespace engine {

class GameObject;
class Component;
struct Scene;

// Objects built from a file, all inactive until Activate.
struct BuiltContent {
    struct Entry {
        Ref<GameObject> object;
        bool active = true;  // the file's active flag
    };
    std::vector<Entry> objects;  // in file order
    std::vector<Ref<GameObject>> roots;

    // Sets each object's active flag, roots last, so Awake/OnEnable run over finished objects.
    void Activate();
    // Destroys everything built (no messages: nothing was awake).
    void Discard();
};

class SceneFile {
public:
    // The most levels of lists and objects a scene or prefab file may nest, its own outer
    // object and "objects" list included; deeper files are refused.
    static constexpr size_t kMaxDepth = 256;
    // The most levels of objects under objects a file may build (a root is level 1); deeper
    // hierarchies are refused, as the engine walks them recursively.
    static constexpr size_t kMaxHierarchyDepth = 1000;
    // Throws FormatException ("file: bad JSON at byte N: ...").
    static Json Parse(const std::string& text, const std::string& file);
    static Json ReadFile(const std::string& path, const std::string& displayName);
    // Builds a parsed document's objects, inactive, in the active scene.
    static BuiltContent Build(const Json& doc, const std::string& file);
    // The same from the file's text in one pass, with no document tree in between.
    static BuiltContent BuildText(const std::string& text, const std::string& file);
    // Parses, builds and activates in the active scene.
    static BuiltContent Load(const std::string& text, const std::string& file);
};

// assets/ProjectSettings.json: {"tags": [...], "layers": {"8": "Player", ...}}.
class ProjectSettings {
public:
    // Applies the settings of the current assets folder once per player run; a missing file
    // is fine, a broken one is logged.
    static void EnsureApplied();
    static void Apply(const Json& settings, const std::string& file);
};

namespace detail {
// Copies a hierarchy into the active scene, inactive (root flag false), filling `ctx` with
// original -> copy for game objects and components. `rootActive` gets the flag the copy's
// root should end with.
GameObject* CloneHierarchy(GameObject* source, CloneContext& ctx, bool* rootActive);
}  // namespace detail

}  // namespace engine
