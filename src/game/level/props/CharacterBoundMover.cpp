#include "game/level/props/CharacterBoundMover.h"

#include "engine/scene/Time.h"

namespace game {

void CharacterBoundMover::StartTimedMove(float forward, float up, float speed) {
    timedMove_.Start();
    forward_ = forward;
    up_ = up;
    speed_ = speed;
}

void CharacterBoundMover::Update() {
    if (!get_IsTimedMoveActive()) {
        timedMove_.Stop();
        return;
    }
    if (!character_) return;
    const Vector3 aim = character_->position() + character_->forward() * forward_ + Vector3::up * up_;
    transform()->set_position(Vector3::MoveTowards(transform()->position(), aim, speed_ * Time::deltaTime()));
}

}  // namespace game
