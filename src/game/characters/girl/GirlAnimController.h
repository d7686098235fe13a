#pragma once
// The girl's controller (character 5). So far: the shared states and her hands-on, carry and
// release states, her screen-edge arguments from the bus, the flags her states set, her carry
// flag and height, the side points beside her, the carry's slow walk, and her place in the game
// manager's character slots.
#include <array>
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/core/GameTimer.h"

namespace game {

class GirlAnimController : public HumanoidAnimController {
    ENGINE_COMPONENT(GirlAnimController, HumanoidAnimController)
public:
    static constexpr int kCharacterId = 5;
    // Her animator's parameters and states for the hands-on interactions (docs/CONTENT.md).
    static constexpr const char* kCarryParameter = "Carry";
    static constexpr const char* kCarryHeightParameter = "CarryHeight";
    // Starts her grip on a handle (the push and pull sets it).
    static constexpr const char* kGripParameter = "Grip";
    // 1 put down, 2 throw forward (she moves), 3 throw toward -z (she holds down).
    static constexpr const char* kReleaseChoiceParameter = "ReleaseChoice";
    // Holding on in the wind (the wind grab sets it) and her input along her facing meanwhile.
    static constexpr const char* kWindHoldParameter = "WindHold";
    static constexpr const char* kWindInputParameter = "WindInput";
    static constexpr const char* kPickUpState = "PickUp";
    static constexpr const char* kPushState = "Push";
    static constexpr const char* kWindHoldState = "WindHold";
    static constexpr const char* kGripState = "Grip";
    static constexpr const char* kCarryState = "Carry";
    static constexpr const char* kPutDownState = "PutDown";
    static constexpr const char* kThrowForwardState = "ThrowForward";
    static constexpr const char* kThrowBackState = "ThrowBack";
    // How far in front of and behind her the side points lie.
    static constexpr float kSidePointDistance = 0.5f;

    GirlAnimController() = default;

    void Start() override;
    void BuildStates() override;
    void PushLocomotion() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;

    // Her carry animator bool (false without an animator) and her carry-height float.
    bool GetAnimatorFlag();
    float GetAnimatorFloat();
    // Recomputes the two points beside her and restarts their fades (shown or hidden).
    void SetSidePoints(bool show);
    bool get_SidePointsShown() const { return sidePointsShown_; }
    Vector3 GetSidePoint(int index) const { return sidePoints_[index == 0 ? 0 : 1]; }
    float GetSidePointFade(int index) const { return sideTimers_[index == 0 ? 0 : 1].get_Elapsed(); }
    // While she carries: when the carried object is in the way she stands (the frame's offsets
    // and the motor's queued move dropped, root motion off); otherwise root motion is on.
    void UpdateRootMotion();

    // How her release states let go: 1 put down, 2 throw forward, 3 throw toward -z.
    int get_ReleaseKind() const { return releaseKind_; }
    void set_ReleaseKind(int kind) { releaseKind_ = kind; }
    // Blocks her wind turn.
    bool get_ScriptFlag() const { return scriptFlag_; }
    void set_ScriptFlag(bool value) { scriptFlag_ = value; }

private:
    int releaseKind_ = 0;
    bool scriptFlag_ = false;
    bool sidePointsShown_ = false;
    std::array<Vector3, 2> sidePoints_{};
    std::array<GameTimer, 2> sideTimers_{};
};

// The girl guided by her own companion AI; so far the girl's controller as it is.
class GirlVariantAnimController : public GirlAnimController {
    ENGINE_COMPONENT(GirlVariantAnimController, GirlAnimController)
public:
    GirlVariantAnimController() = default;
};

}  // namespace game
