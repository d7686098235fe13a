// The trigger types register themselves from their headers; this unit links them into the game.
#include "game/triggers/TriggerBase.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/LedgeTrigger.h"
#include "game/triggers/MotorSettingTrigger.h"

namespace game {

float TriggerBase::GetProgress(float x) const {
    const Ref<Collider> volume = GetComponent<Collider>();
    if (!volume) return 0.0f;
    const Bounds b = volume->bounds();
    const float width = b.size().x;
    return width > 0.0f ? (x - b.min().x) / width : 0.0f;
}

}  // namespace game
