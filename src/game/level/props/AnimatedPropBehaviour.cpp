#include "game/level/props/AnimatedPropBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/object/Reflection.h"

namespace game {

void AnimatedPropBehaviour::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("clipState", clipState);
    r.Field("actorBool", actorBool);
    r.Field("playbackTime", playbackTime);
    r.Field("playLimit", playLimit);
}

void AnimatedPropBehaviour::Attach(const Ref<GameObject>& actor) {
    actor_ = actor;
    if (!actor || actorBool.empty()) return;
    if (const Ref<Animator> animator = actor->GetComponent<Animator>()) animator->SetBool(actorBool, true);
}

void AnimatedPropBehaviour::UpdatePlayback() {
    timer_.Start();
    if (playCount_ >= playLimit) return;
    ++playCount_;
    if (clipState.empty()) return;
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->Play(clipState, -1, 0.0f);
}

void AnimatedPropBehaviour::Update() {
    if (timer_.IsRunning() && timer_.HasElapsed(playbackTime)) timer_.Stop();
}

}  // namespace game
