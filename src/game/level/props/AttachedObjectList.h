#pragma once
// Objects that belong with a character without being in its hierarchy (props it carries about),
// so that what hides or shows the character can hide or show them too.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

struct AttachedObjectEntry {
    Ref<GameObject> gameObject;  // may be none
    void Reflect(Reflector& r);
};

class AttachedObjectList : public MonoBehaviour {
    ENGINE_COMPONENT(AttachedObjectList, MonoBehaviour)
public:
    AttachedObjectList() = default;
    void Reflect(Reflector& r) override;

    std::vector<AttachedObjectEntry> entries;
};

}  // namespace game
