#pragma once
// The demo lever's handle: an animated prop worked by the lever's own activation. While a
// character's activation works `lever`, the handle's `AnimatedPropBehaviour` is attached to
// that character (refused while it runs back); letting go releases it, so an early release
// runs the handle back. Working the lever is the motion that drives it: the prop is told the
// character moves for as long as the activation lasts (a character pulling in place would
// otherwise pause it a quarter of the way). The handle turns between two local angles by its
// animator's `turnParameter` (a curve over the held state's normalised time), and counts the
// completions the prop reports.
#include <string>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace engine {
class Animator;
}

namespace game {

class ActivateBehavior;
class AnimatedPropBehaviour;

class DemoLeverHandle : public MonoBehaviour {
    ENGINE_COMPONENT(DemoLeverHandle, MonoBehaviour)
public:
    DemoLeverHandle() = default;
    void Reflect(Reflector& r) override;

    // The prop's completion message (its argument: the character).
    void OnPropCompleted(Ref<GameObject> actor);

    int get_Completions() const { return completions_; }
    Ref<ActivateBehavior> get_Operator() const { return operator_; }

    Ref<GameObject> lever;
    std::string turnParameter = "Turn";
    Vector3 fromEuler;
    Vector3 toEuler;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    Ref<ActivateBehavior> FindOperator() const;

    Ref<AnimatedPropBehaviour> prop_;
    Ref<engine::Animator> animator_;
    Ref<ActivateBehavior> operator_;
    int completions_ = 0;
};

}  // namespace game
