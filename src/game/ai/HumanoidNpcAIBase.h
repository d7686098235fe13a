#pragma once
// The base of the humanoid non-player AIs. So far their target: the one the level logic gives
// (the scripted target) while it is set, else the one the AI picks itself.
#include "engine/object/GameObject.h"
#include "game/ai/BaseAI.h"
#include "game/core/Prelude.h"

namespace game {

class HumanoidNpcAIBase : public BaseAI {
    ENGINE_COMPONENT(HumanoidNpcAIBase, BaseAI)
public:
    HumanoidNpcAIBase() = default;

    // Null clears the scripted target.
    void SetTargetObject(const Ref<GameObject>& target) { scriptedTarget_ = target; }
    Ref<GameObject> get_ScriptedTarget() const { return scriptedTarget_; }
    void SetPickedTarget(const Ref<GameObject>& target) { pickedTarget_ = target; }
    Ref<GameObject> get_Target() const { return scriptedTarget_ ? scriptedTarget_ : pickedTarget_; }

private:
    Ref<GameObject> scriptedTarget_;
    Ref<GameObject> pickedTarget_;
};

}  // namespace game
