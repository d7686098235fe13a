#pragma once
// The motor of characters whose animation clips carry the motion: the animator's root
// displacement joins the motor's pending move instead of moving the object, so sweeps, steps,
// edge slides and snaps apply to animated motion too. On the ground the displacement is bent
// along the slope; the root rotation is taken over while ApplyRootRotation is set.
#include <memory>

#include "game/characters/motor/CharacterMotor.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class CharacterAnimBase;

class RootMotionCharacterMotor : public CharacterMotor {
    ENGINE_COMPONENT(RootMotionCharacterMotor, CharacterMotor)
public:
    static constexpr const char* kConsoleVariableName = "motor_root_motion";

    RootMotionCharacterMotor() = default;
    void Reflect(Reflector& r) override;

    // Allows the slope projection.
    bool RootMotionEnabled = true;
    // Kept with the settings; nothing reads it.
    float rootMotionWeight = 0.8f;

    // The character's controller, found at start.
    Ref<CharacterAnimBase> get_Controller() const { return controller_; }

    void SetSlopeProjection(bool on) override;

protected:
    void Start() override;
    bool ShouldProjectRootMotion(const Vector3& delta) override;
    // Its presence leaves the animator's root motion to this component.
    void OnAnimatorMove() override;

private:
    Ref<CharacterAnimBase> controller_;
    std::unique_ptr<ConsoleVariable> consoleSwitch_;
};

}  // namespace game
