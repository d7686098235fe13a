#pragma once
// Per-type lists of components for the scene searches (FindObjectsOfType and friends), so a
// search walks the instances of its type rather than every object of every scene. Engine code
// only: the runtime and game objects keep the lists as objects join scenes and components come
// and go; the searches read them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;
struct Scene;
struct TypeInfo;

// The components of one type (and of the types below it), in the searches' order: by scene
// rank, then by when the object joined its scene, then by when the component joined the object.
// Whether a component counts (active object, loaded scene) is checked when searching, and what
// counted is kept until anything that could change it happens.
struct TypeObjectList {
    struct Entry {
        uint64_t rank;
        uint64_t stamp;
        uint64_t attach;
        Component* component;  // null once it left: the hole closes at the next search
    };
    std::vector<Entry> entries;
    size_t holes = 0;
    std::vector<Object*> found;  // what the last search found, valid while foundAt is current
    uint64_t foundAt = 0;
};

class ObjectLists {
public:
    // A fresh stamp: later than every one handed out before.
    static uint64_t NextStamp() { return ++stamp_; }
    // Something a search looks at changed (an object's activity, its pending destruction, its
    // scene, the loaded scenes): searches filter their lists again.
    static void Changed() { ++epoch_; }
    // The object joins `scene` (made there, or moved): it goes to the end of the scene's order.
    static void Join(GameObject* go, Scene* scene, uint64_t rank);
    static void Attached(Component* c);
    static void Detached(Component* c);
    // What the searches find for `type`, appended to `out`; calls no game code.
    static void Collect(const TypeInfo& type, std::vector<Object*>& out, bool firstOnly);
    // The player is torn down: the lists give back the room of what left.
    static void Reset();

private:
    static TypeObjectList& ListFor(const TypeInfo& type);
    static void CollectListed(TypeObjectList& list, std::vector<Object*>& out, bool firstOnly);
    static inline uint64_t stamp_ = 0;
    static inline uint64_t epoch_ = 1;
};

}  // namespace engine
