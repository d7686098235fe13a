/*
 * Creates persistent ids on demand and gathers the id components whose objects are inactive in
 * their zone. EnsureId combines the object's name with text from NewGuidText, while
 * CollectInactive walks the hierarchy recursively and appends to the caller's list.
 */
#include "game/fx/UniqueObjectId.h"

#include <random>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/state/CheckpointRestoreClone.h"
#include "game/state/ZoneActivity.h"

namespace game {

void UniqueObjectId::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("Id", Id);
    r.Field("KeptByCheckpoint", KeptByCheckpoint);
    r.Field("IsTemplateCopy", IsTemplateCopy);
    r.Field("IsDiscarded", IsDiscarded);
}

bool UniqueObjectId::EnsureId() {
    // An existing id is never replaced, since stored references would no longer resolve to this
    // object.
    if (!Id.empty()) return false;
    Id = gameObject()->name() + kSeparator + NewGuidText();
    return true;
}

void UniqueObjectId::CollectInactive(const Ref<GameObject>& root, std::vector<Ref<UniqueObjectId>>& into) {
    if (!root) return;
    if (const Ref<CheckpointRestoreClone> clone = root->GetComponent<CheckpointRestoreClone>();
        clone && (clone->get_IsTemplateCopy() || clone->get_IsResetting()))
        return;
    // An object that is not collected, or has no id at all, still has its children visited.
    if (const Ref<UniqueObjectId> id = root->GetComponent<UniqueObjectId>(); id && !ZoneActivity::IsComponentActiveInZone(id))
        into.push_back(id);
    const Ref<Transform> t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const Ref<Transform> child = t->GetChild(i);
        if (child) CollectInactive(child->gameObject(), into);
    }
}

std::string UniqueObjectId::NewGuidText() {
    // Its own generator: ids must differ between runs and must not disturb the seeded engine
    // generator that gameplay draws from.
    static std::mt19937_64 generator{std::random_device{}()};
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        // One 64-bit draw fills eight bytes, lowest byte first, so two draws make the 16.
        const uint64_t v = generator();
        for (int k = 0; k < 8; ++k) bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Only the high four bits are replaced: 0x9C becomes 0x4C.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* kHex = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes group the 32 digits as 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace game
