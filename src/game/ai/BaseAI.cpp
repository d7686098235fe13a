#include "game/ai/BaseAI.h"

#include "engine/object/Reflection.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void BaseAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork_);
}

void BaseAI::StartCurveDelay() {
    if (const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>()) c->get_queuedJump() = true;
    curveDelayTimer_.Start();
}

std::unique_ptr<IPlayableCharacter> BaseAI::MakeInputSource() {
    return std::make_unique<AIInputSource>(Ref<MonoBehaviour>(this));
}

}  // namespace game
