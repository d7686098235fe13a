#pragma once
// The reference collection step of the node components, once per field: the field is refreshed
// through the node's parameter map and, when it holds a live object, joins the list under the
// family's node kind.
#include <vector>

#include "game/ces/CES2Object.h"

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

}  // namespace game
