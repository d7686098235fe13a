#include "game/characters/animation/BasicAnimation.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "game/data/AnimatorParameterWatcher.h"

namespace game {

BasicAnimation::BasicAnimation() = default;
BasicAnimation::~BasicAnimation() = default;

bool BasicAnimation::EnsureAnimator() {
    if (!animatorMissing_ && !animator_) {
        animator_ = GetComponent<Animator>();
        if (!animator_) animatorMissing_ = true;
    }
    return static_cast<bool>(animator_);
}

void BasicAnimation::Awake() { EnsureAnimator(); }

void BasicAnimation::Start() {
    curveWatchers_.clear();
    watchersMade_ = true;
}

void BasicAnimation::Update() {
    if (EnsureAnimator()) currentStateInfo_ = animator_->GetCurrentAnimatorStateInfo(0);
}

void BasicAnimation::AddCurveEvent(const std::string& parameterName) {
    // Before Start the list would be dropped there: refuse rather than lose the event quietly.
    if (!watchersMade_)
        throw InvalidOperationException("curve event '" + parameterName + "' on " + gameObject()->name() +
                                        " added before Start");
    curveWatchers_.push_back(std::make_unique<AnimatorParameterWatcher>(Ref<BasicAnimation>(this), animator_, parameterName));
}

float BasicAnimation::GetNormalizedTimeLoop() const { return std::fmod(currentStateInfo_.normalizedTime, 1.0f); }

void BasicAnimation::UpdateAnimation() {
    if (!EnsureAnimator()) return;
    // By index: a curve event's handler may add another watcher.
    for (size_t i = 0; i < curveWatchers_.size(); ++i) curveWatchers_[i]->Update();
}

void BasicAnimation::RaiseEvent(const std::string& /*name*/) {}

}  // namespace game
