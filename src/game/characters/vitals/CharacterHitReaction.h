#pragma once
// A character's hit state as the creatures that touch it read it: the hit flag (set when a
// reaction starts, cleared by whoever ends it) and the hit timer (the recovery after a hit,
// started by the reaction's end). A creature's pull lets go once the timer runs.
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterHitReaction : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterHitReaction, MonoBehaviour)
public:
    CharacterHitReaction() = default;

    // The reaction starts: the hit flag rises (its recovery timer is not yet running).
    void StartReaction() {
        hit_ = true;
        timer_.Stop();
    }
    void StartHitTimer() { timer_.Start(); }
    void Clear() {
        hit_ = false;
        timer_.Stop();
    }
    bool get_IsHit() const { return hit_; }
    bool IsHitTimerRunning() const { return timer_.IsRunning(); }

    // The one for the object, added on first need.
    static Ref<CharacterHitReaction> For(const Ref<GameObject>& object);

private:
    bool hit_ = false;
    GameTimer timer_;
};

}  // namespace game
