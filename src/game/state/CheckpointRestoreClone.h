#pragma once
// Marks a resettable object and keeps the registry from unique id to the live scene object.
//
// When the zone starts the object makes a hidden, inactive template copy of itself (and of the
// extra objects that belong to it). A restart at a checkpoint destroys the live object and puts a
// fresh copy of the template in its place, so everything that happened to it since the zone
// started is undone. Graph references, checkpoints, trigger volumes and the framing camera find
// objects through the registry by unique id, so a reference survives the object being replaced;
// the registry is rebuilt after each restart because the fresh objects replace the old ones.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

class UniqueObjectId;

// Components of a resettable object hear when its template copy is made (the copy is taken
// between the two calls).
class ICheckpointCloneListener {
public:
    virtual ~ICheckpointCloneListener() = default;
    virtual void OnBeforeTemplateCopy() = 0;
    virtual void OnAfterTemplateCopy() = 0;
};

class CheckpointRestoreClone : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointRestoreClone, MonoBehaviour)
public:
    // Name parts of the copies (the live object keeps its own name until it is replaced).
    static constexpr const char* kTemplateSuffix = " (template)";
    static constexpr const char* kExtraCopyInfix = " (template of ";
    static constexpr const char* kExtraCopyClose = ")";
    static constexpr const char* kInstanceSuffix = " (restored)";

    void Reflect(Reflector& r) override;

    // Makes the hidden template copy, once (nothing on a copy, nothing when one exists). The
    // object and its extra objects get unique ids first.
    void PrepareTemplate();
    // Replaces the live object by a fresh instance of the template, unless a checkpoint removed
    // or settled it, or its system is stopped (as it was at the checkpoint when the system keeps
    // its stopped state there). The old instance is deactivated and destroyed at the end of the
    // frame; the new one is registered at once.
    void ResetFromTemplate();
    // The systems on and under this object and on and under each extra copy run their first-run
    // set-up again when they next run.
    void ClearSystemStartFlags();
    // The live object's local pose (and each extra object's) becomes its copy's.
    void SyncTemplateTransform();
    // What every copy needs: no joints holding the rope segments of a copy, and its graph's
    // node objects hidden from the hierarchy.
    static void PrepareCopy(const Ref<GameObject>& copy);

    // True on the old instance while it is being replaced.
    bool get_IsResetting() const { return isResetting; }
    void set_IsResetting(bool v) { isResetting = v; }
    bool get_IsTemplateCopy() const { return isTemplateCopy; }
    bool get_KeepState() const { return keepState; }
    void set_KeepState(bool v) { keepState = v; }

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
    // Registers every live id under the first zone volume of the loaded scenes afresh; then each
    // of those objects' trigger volume finds its target again and each resettable object copies
    // its pose to its template. Without a zone volume the registry stays as it is.
    static void RebuildRegistry();
    // Forgets every entry (the player being torn down takes the objects with it).
    static void ClearRegistry();
    static size_t RegistryCount();

    // Serialised fields (extraObjects and destroyOnReset are set in the scene, the rest is the
    // restore's own state).
    Ref<GameObject> templateCopy;
    std::string sourceName;
    std::vector<Ref<UniqueObjectId>> extraObjects;
    std::vector<Ref<UniqueObjectId>> extraCopies;
    std::vector<Ref<UniqueObjectId>> destroyOnReset;
    bool keepState = false;
    bool isTemplateCopy = false;
    bool isResetting = false;

private:
    // Tells the listeners of the object's hierarchy (those taking part in the zone).
    void NotifyListeners(bool before);
    static std::unordered_map<std::string, Ref<GameObject>>& registry();
};

}  // namespace game
