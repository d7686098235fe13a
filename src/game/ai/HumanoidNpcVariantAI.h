#pragma once
// The AI of the non-player variant humanoid: it paces between two points, waiting at each, and
// can be switched from outside (level logic, volumes) into a one-way walk to point B or into
// chasing the nearest playable character. It asks for the variant's animations through its two
// request bools (the states that answer lower them) and shows its pacing through four bools.
// It does not switch itself on: whoever places it calls set_IsActive.
#include "engine/object/Transform.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class HumanoidNpcVariantAnimController;

class HumanoidNpcVariantAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(HumanoidNpcVariantAI, HumanoidNpcAIBase)
public:
    enum State : int { WaitAtA = 0, WaitAtB = 1, Pace = 2, WalkToB = 3, Chase = 4, Caught = 5 };
    static constexpr const char* kSideBool = "NpcHeadingToA";
    static constexpr const char* kWaitingBool = "NpcWaiting";
    static constexpr const char* kWalkingBool = "NpcWalking";
    static constexpr const char* kArrivedBool = "NpcArrived";

    HumanoidNpcVariantAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    std::vector<std::string> GetStateNames() const override;

    // Raise request bool A or B on the character's controller (nothing without one).
    void RequestA();
    void RequestB();

    // ---- what the states use ----
    bool get_HeadingToA() const { return headingToA_; }
    // Stores the flag and mirrors it into the side bool.
    void SetHeading(bool toA);
    void RaiseBool(const char* name, bool value = true);
    Ref<Transform> CurrentPoint() const { return headingToA_ ? pointA : pointB; }
    // Speed scale for pacing and a new route to the point; nothing without one.
    void WalkTo(const Ref<Transform>& point);
    bool WaitElapsed(bool atA) const { return waitTimer_.HasElapsed(atA ? waitAtA : waitAtB); }
    GameTimer& get_WaitTimer() { return waitTimer_; }

    Ref<Transform> pointA;
    float waitAtA = 5.0f;
    Ref<Transform> pointB;
    float waitAtB = 5.0f;
    float walkSpeedScale = 0.2f;

private:
    Ref<HumanoidNpcVariantAnimController> controller_;
    GameTimer waitTimer_;
    bool headingToA_ = false;
};

}  // namespace game
