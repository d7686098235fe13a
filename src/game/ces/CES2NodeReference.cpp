/*
 * Keeps scene references to graph nodes as ids and resolves them on demand through the referenced
 * system; no found node is cached, so a lookup reflects what the system holds at that moment.
 */
#include "game/ces/CES2NodeReference.h"

#include "game/ces/CauseAndEffectSystem.h"

namespace game {

void CES2NodeReference::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("nodeId", nodeId);
    r.Field("system", system);
    r.Field("extra", extra);
}

CES2Object* CES2NodeReference::FindNode(int id) const { return system ? system->FindNodeById(id) : nullptr; }

void CES2CompoundNodeReference::Reflect(Reflector& r) {
    CES2NodeReference::Reflect(r);
    r.Field("compoundId", compoundId);
}

CES2CompoundValue* CES2CompoundNodeReference::get_Compound() const {
    // Id 0 counts as set; a negative id skips the search.
    return system && compoundId >= 0 ? system->FindCompoundValueById(compoundId) : nullptr;
}

// Stores the id alone, so `system` has to be the one that holds this compound.
void CES2CompoundNodeReference::set_Compound(const CES2CompoundValue* compound) { compoundId = compound ? compound->Id : -1; }

CES2Object* CES2CompoundNodeReference::FindNode(int id) const {
    if (CES2CompoundValue* compound = get_Compound()) return compound->FindMember(id);
    return CES2NodeReference::FindNode(id);
}

}  // namespace game
