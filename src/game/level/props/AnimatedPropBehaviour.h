#pragma once
// A level prop a character works by hand (a crank, a wheel): each playback restarts its timer
// and, up to its play limit, plays its clip on its own animator. So far what the prop-operating
// behaviour asks of it: the acting character (whose animator bool Attach sets), the playback,
// its timer and whether the character moves. Taking over the character's approach while it
// plays comes with the props.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AnimatedPropBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(AnimatedPropBehaviour, MonoBehaviour)
public:
    AnimatedPropBehaviour() = default;
    void Reflect(Reflector& r) override;

    bool IsTimerRunning() const { return timer_.IsRunning(); }
    // Stores the acting character and sets its animator bool (actorBool).
    void Attach(const Ref<GameObject>& actor);
    void UpdatePlayback();
    void set_Moving(bool moving) { moving_ = moving; }
    bool get_Moving() const { return moving_; }
    Ref<GameObject> get_Actor() const { return actor_; }
    int get_PlayCount() const { return playCount_; }

    // The prop's animator state played at each playback.
    std::string clipState;
    std::string actorBool;
    // Seconds the playback timer runs.
    float playbackTime = 1.0f;
    int playLimit = 1;

protected:
    void Awake() override { timer_ = GameTimer(); }
    void Update() override;

private:
    Ref<GameObject> actor_;
    GameTimer timer_;
    int playCount_ = 0;
    bool moving_ = false;
};

}  // namespace game
