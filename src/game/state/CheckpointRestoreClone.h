#pragma once
// Marks a resettable object and keeps the registry from unique id to the live scene object.
// Graph references, checkpoints and trigger volumes find objects through the registry, so a
// reference survives the object being replaced by a fresh copy on a checkpoint restore.
//
// This holds the registry and the marks the references read; making the template copy and
// re-creating the object from it are added with the checkpoint restore itself.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

class UniqueObjectId;

class CheckpointRestoreClone : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointRestoreClone, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // True on the old instance while it is being replaced.
    bool get_IsResetting() const { return isResetting; }
    void set_IsResetting(bool v) { isResetting = v; }

    // The object's unique-id component, added and given an id when missing.
    Ref<UniqueObjectId> GetIdComponent();

    // Registers the id component's object under its id, replacing an earlier entry, unless the
    // object sits inside a template copy or an object being replaced. A null component is
    // reported and ignored; the caller makes sure the id is set.
    static void Register(const Ref<UniqueObjectId>& id);
    // The object registered under the id; null for an empty or unknown id.
    static Ref<GameObject> FindById(const std::string& id);
    // False when the object or one of its ancestors is a template copy or being replaced.
    static bool IsRegistrable(const Ref<GameObject>& object);
    // Forgets every entry (the player being torn down takes the objects with it).
    static void ClearRegistry();
    static size_t RegistryCount();

    // Serialised fields (the first five are set in the scene or by the restore).
    Ref<GameObject> templateCopy;
    std::string sourceName;
    std::vector<Ref<UniqueObjectId>> extraObjects;
    std::vector<Ref<UniqueObjectId>> extraCopies;
    std::vector<Ref<UniqueObjectId>> destroyOnReset;
    bool keepState = false;
    bool isTemplateCopy = false;
    bool isResetting = false;

private:
    static std::unordered_map<std::string, Ref<GameObject>>& registry();
};

}  // namespace game
