/*
 * Measures the distance to both characters each frame and counts the messages sent; once the count
 * reaches hitsToBreak, Update does nothing more.
 */
#include "demo/DemoPropHitter.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void DemoPropHitter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("receiver", receiver);
    r.Field("radius", radius);
    r.Field("interval", interval);
    r.Field("hitsToBreak", hitsToBreak);
}

bool DemoPropHitter::CharacterNear() const {
    const Vector3 here = transform()->position();
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> c = CharacterLookup::GetCharacterObject(id);
        if (c && c->activeInHierarchy() && Vector3::Distance(c->transform()->position(), here) < radius) return true;
    }
    return false;
}

void DemoPropHitter::Update() {
    if (!receiver || hits_ >= hitsToBreak) return;
    if (!CharacterNear()) {
        // Leaving stops the timer but keeps hits_, so a return knocks at once and carries on the
        // count.
        timer_.Stop();
        return;
    }
    if (timer_.IsRunning() && !timer_.HasElapsed(interval)) return;
    timer_.Start();
    ++hits_;
    const Ref<GameObject> target = receiver;
    // With hitsToBreak 3 the receiver gets Hit, Hit, Break, because hits_ is raised before the
    // choice.
    target->SendMessage(hits_ >= hitsToBreak ? kBreakMessage : kHitMessage, SendMessageOptions::DontRequireReceiver);
}

}  // namespace game
