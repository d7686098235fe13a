#pragma once
// A persistent string id on a scene object. References that must survive a checkpoint restore
// (graph node parameters, checkpoints, trigger volumes) store this id instead of the object, and
// the restore registry maps it back to whichever copy of the object is live. The three marks
// tell the live copy from the hidden template and from one being discarded.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

class UniqueObjectId : public MonoBehaviour {
    ENGINE_COMPONENT(UniqueObjectId, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    const std::string& get_Id() const { return Id; }
    void set_Id(const std::string& id) { Id = id; }
    void ClearId() { Id.clear(); }
    // Gives the object a fresh id (its name, a separator, a version-4 UUID) when it has none;
    // answers whether it made one.
    bool EnsureId();

    bool get_KeptByCheckpoint() const { return KeptByCheckpoint; }
    void set_KeptByCheckpoint(bool v) { KeptByCheckpoint = v; }
    bool get_IsTemplateCopy() const { return IsTemplateCopy; }
    void set_IsTemplateCopy(bool v) { IsTemplateCopy = v; }
    bool get_IsDiscarded() const { return IsDiscarded; }
    void set_IsDiscarded(bool v) { IsDiscarded = v; }

    // Adds the id components under root (root included) whose objects do not take part in their
    // zone, in hierarchy order. The subtree of a template copy or of an object being replaced is
    // skipped whole.
    static void CollectInactive(const Ref<GameObject>& root, std::vector<Ref<UniqueObjectId>>& into);

    // A new random identifier in the 36-character lowercase hyphenated form.
    static std::string NewGuidText();
    static constexpr const char* kSeparator = "#";

    // Serialised fields. An empty text stands for "no id".
    std::string Id;
    bool KeptByCheckpoint = false;
    bool IsTemplateCopy = false;
    bool IsDiscarded = false;
};

}  // namespace game
