#pragma once
// Progress volumes: the position of the object inside along one axis becomes a fraction (0 at
// the bounds minimum, 1 at the maximum; not clamped) that the subclass drives something with.
// Entering and staying apply the measured progress; leaving applies it only when it left
// through the far end (0.95 or more), else 0, so that walking back out undoes the volume's
// effect. The volume entered last is TriggerProgress::get_Current(); after a respawn the save
// game manager snaps it to where the girl stands.
//
// ProgressDamageTrigger hurts what is inside by a curve of the progress (per second), on frames
// and on physics steps.
#include "engine/math/AnimationCurve.h"
#include "game/core/DebugInspectable.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class TriggerProgress : public TriggerBase {
    ENGINE_COMPONENT(TriggerProgress, TriggerBase)
public:
    static constexpr double kFarEnd = 0.95;

    TriggerProgress() = default;
    void Reflect(Reflector& r) override;

    // Where `other` lies along the axis; 0 without `other` or without a collider on the object.
    using TriggerBase::GetOtherProgress;
    virtual float GetOtherProgress();
    // What the subclass drives with the progress; nothing here.
    virtual void ApplyProgress(float /*progress*/) {}

    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    // Only the current volume: 0 when the transform lies below the bounds along the axis, else 1.
    void SnapProgress(const Ref<Transform>& t);
    static Ref<TriggerProgress> get_Current();

    int axis = 0;
    bool invertProgress = false;
};

class ProgressDamageTrigger : public TriggerProgress, public IDebugInspectable {
    ENGINE_COMPONENT(ProgressDamageTrigger, TriggerProgress)
public:
    static constexpr const char* kDamageName = "ProgressDamage";
    static constexpr int kDamageType = 1;

    ProgressDamageTrigger() = default;
    void Reflect(Reflector& r) override;

    void Update() override;
    // The curve's damage per second at the progress, times the frame time, to every occupant
    // with health (tracking) or to `other`; nothing without a curve.
    void ApplyProgress(float progress) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void AddDebugFields(DebugWatchFields& panel) override;

    // Without keys: no damage.
    AnimationCurve damageCurve;
    bool notifyCharacter = false;

protected:
    // A volume mounted on an object with a collider treats its carrier as entered.
    void Start() override;

private:
    void Hurt(const Ref<GameObject>& target, float amount);
    void NotifyCharacter(bool inside);
};

}  // namespace game
