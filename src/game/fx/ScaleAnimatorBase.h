#pragma once
// The base of the curve-driven scale animators. So far their target and the serialised switch
// that asks character spawn points to make a spawned character the target.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class ScaleAnimatorBase : public MonoBehaviour {
    ENGINE_COMPONENT(ScaleAnimatorBase, MonoBehaviour)
public:
    ScaleAnimatorBase() = default;
    void Reflect(Reflector& r) override;

    void set_Target(const Ref<Component>& target) { target_ = target; }
    Ref<Component> get_Target() const { return target_; }

    bool followSpawnedCharacter = false;

private:
    Ref<Component> target_;
};

}  // namespace game
