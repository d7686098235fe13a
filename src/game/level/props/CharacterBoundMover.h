#pragma once
// A level object that moves along with a character. So far the character transform it follows,
// which character spawn points set, and the timed move a volume holds it on: for 0.1 s after
// the last start it heads for a point ahead of and above the character at its given speed.
// Its own resting behaviour comes with the level objects.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterBoundMover : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterBoundMover, MonoBehaviour)
public:
    // How long a timed move lasts after its last start.
    static constexpr float kTimedMoveHold = 0.1f;

    CharacterBoundMover() = default;

    void set_CharacterTransform(const Ref<Transform>& character) { character_ = character; }
    Ref<Transform> get_CharacterTransform() const { return character_; }

    // Aims at character position + character forward x forward + world up x up, moving toward
    // it at speed x frame time per frame while the move lasts.
    void StartTimedMove(float forward, float up, float speed);
    bool get_IsTimedMoveActive() const { return timedMove_.IsRunning() && !timedMove_.HasElapsed(kTimedMoveHold); }

protected:
    void Update() override;

private:
    Ref<Transform> character_;
    GameTimer timedMove_;
    float forward_ = 0.0f, up_ = 0.0f, speed_ = 0.0f;
};

}  // namespace game
