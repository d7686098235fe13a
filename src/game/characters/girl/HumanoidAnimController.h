#pragma once
// The controller of every two-legged character (the girl, the humanoid non-player characters).
// So far it holds what other subsystems read of it: the mode flags its states set and the two
// hand targets of its inverse-kinematics pass.
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

class HumanoidAnimController : public CharacterAnimBase {
    ENGINE_COMPONENT(HumanoidAnimController, CharacterAnimBase)
public:
    // Sent from the character's object whenever FlagF changes.
    static constexpr int kFlagFEvent = 68;

    HumanoidAnimController() = default;
    void Reflect(Reflector& r) override;

    // ---- overridable operations, in slot order ----
    // The hand targets of the inverse-kinematics pass; (none, none) clears them.
    virtual void SetHandTargets(const Ref<Transform>& left, const Ref<Transform>& right);

    bool get_FlagF() const { return flagF_; }
    void set_FlagF(bool value);
    bool get_FlagG() const { return flagG_; }
    void set_FlagG(bool value) { flagG_ = value; }
    bool get_FlagH() const { return flagH_; }
    void set_FlagH(bool value) { flagH_ = value; }
    Ref<Transform> get_LeftHandTarget() const { return leftHandTarget_; }
    Ref<Transform> get_RightHandTarget() const { return rightHandTarget_; }
    // One frame of settling down along her own down axis (fallVelocity x dt, through the
    // motor): what keeps her on the ground beside a handle before her hands are on it.
    void ApplyFallVelocity();

    float fallVelocity = 2.0f;

private:
    bool flagF_ = false;
    bool flagG_ = true;
    bool flagH_ = false;
    Ref<Transform> leftHandTarget_;
    Ref<Transform> rightHandTarget_;
};

}  // namespace game
