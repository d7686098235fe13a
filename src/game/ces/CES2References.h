#pragma once
// The reference collection step of the node components, once per field: the field is refreshed
// through the node's parameter map and, when it holds a live object, joins the list under the
// family's node kind.
#include <type_traits>
#include <vector>

#include "game/ces/CES2Object.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

template <class T>
void CES2CollectComponent(CES2Object* node, std::vector<CES2TargetRef>& list, CES2NodeKind kind, const char* key,
                          Ref<T>& field) {
    field = node->Reference<T>(key, field);
    if (field) list.push_back({field->gameObject(), static_cast<int>(kind)});
}

inline void CES2CollectObject(CES2Object* node, std::vector<CES2TargetRef>& list, CES2NodeKind kind, const char* key,
                              Ref<GameObject>& field) {
    field = node->ResolveReference(key, field);
    if (field) list.push_back({field, static_cast<int>(kind)});
}

// The standard target of a component: with the node's character index set, that character's T
// (its transform or the object itself for those types), kept as it was while the character is
// absent; without an index, the serialised field.
template <class T>
void CES2ResolveTarget(const CES2Object* node, Ref<T>& target, const Ref<T>& field) {
    if (node->CharacterId == 0) {
        target = field;
        return;
    }
    const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId);
    if (!character) return;
    if constexpr (std::is_same_v<T, GameObject>) target = character;
    else if constexpr (std::is_same_v<T, Transform>) target = character->transform();
    else target = character->template GetComponent<T>();
}

}  // namespace game
