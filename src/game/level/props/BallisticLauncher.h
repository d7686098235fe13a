#pragma once
// Throws its projectile at a target: while active it launches on its own interval; a launch
// spawns the projectile at the launcher and sets its velocity toward the target's position.
// So far the least its users need (the prop-carrying humanoid).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class BallisticLauncher : public MonoBehaviour {
    ENGINE_COMPONENT(BallisticLauncher, MonoBehaviour)
public:
    BallisticLauncher() = default;
    void Reflect(Reflector& r) override;
    void Update() override;

    bool get_Active() const { return active_; }
    // Switching on starts the interval.
    void set_Active(bool on);
    // The spawned projectile, none without a prefab.
    Ref<GameObject> Launch();
    int get_LaunchCount() const { return launchCount_; }

    Ref<GameObject> projectile;
    Ref<Transform> target;
    float speed = 8.0f;
    float interval = 2.0f;

private:
    GameTimer timer_;
    bool active_ = false;
    int launchCount_ = 0;
};

}  // namespace game
