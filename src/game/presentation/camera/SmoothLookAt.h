#pragma once
// The camera follower that keeps looking at a target object. So far what the avatar manager
// reads: the target and the held flag (while held it does not move the camera).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class SmoothLookAt : public MonoBehaviour {
    ENGINE_COMPONENT(SmoothLookAt, MonoBehaviour)
public:
    SmoothLookAt() = default;
    void Reflect(Reflector& r) override;

    void SetTarget(const Ref<GameObject>& target) { target_ = target; }
    Ref<GameObject> get_Target() const { return target_; }
    bool get_Held() const { return held_; }
    void set_Held(bool held) { held_ = held; }
    // Stops following: held, and without a target.
    void ResetMotion() {
        held_ = true;
        target_ = Ref<GameObject>();
    }

private:
    Ref<GameObject> target_;
    bool held_ = false;
};

}  // namespace game
