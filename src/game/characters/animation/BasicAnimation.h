#pragma once
// The component every animated object carries next to its Animator: the one place through
// which game code reads the animator, and the owner of the curve events (float parameters whose
// sign change is turned into a named event). Concrete controllers override Update as: the base
// Update, then UpdateAnimation, then their own per-frame work.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AnimatorParameterWatcher;

class BasicAnimation : public MonoBehaviour {
    ENGINE_COMPONENT(BasicAnimation, MonoBehaviour)
public:
    BasicAnimation();
    ~BasicAnimation() override;

    // Looks the Animator up once; after a failed lookup none is tried again.
    bool EnsureAnimator();
    const Ref<Animator>& get_Animator() const { return animator_; }

    // Watches the float parameter and raises RaiseEvent(name) when it changes sign. The watcher
    // list is made in Start, so controllers add their curve events after the base Start.
    void AddCurveEvent(const std::string& parameterName);
    const std::vector<std::unique_ptr<AnimatorParameterWatcher>>& get_CurveWatchers() const { return curveWatchers_; }

    // The fractional part of layer 0's current normalized time, as read by the last Update.
    float GetNormalizedTimeLoop() const;

    // Per frame, from the controller's Update: every curve watcher in order.
    virtual void UpdateAnimation();
    // A named event from an animation clip or a curve event; nothing in the base.
    virtual void RaiseEvent(const std::string& name);

protected:
    void Awake() override;
    void Start() override;
    // Refreshes the cached state of layer 0.
    void Update() override;

private:
    Ref<Animator> animator_;
    bool animatorMissing_ = false;
    bool watchersMade_ = false;
    std::vector<std::unique_ptr<AnimatorParameterWatcher>> curveWatchers_;
    AnimatorStateInfo currentStateInfo_;
};

}  // namespace game
