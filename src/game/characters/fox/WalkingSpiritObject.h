#pragma once
// A spirit that walks on the ground with its own character motor instead of flying, animated
// through state objects like a character, and reaches toward the fox's spirit anchor: each of
// its two attach points drives a pair of animator floats toward the anchor while the anchor is
// within its reach, so that the body leans or stretches toward the fox. It links itself to the
// fox's anchor once it runs without seeking anchors of its own.
#include <array>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

class CharacterMotor;
class SpiritAnchor;
class WalkingSpiritObject;

class WalkingSpiritState : public AnimStateBase {
public:
    explicit WalkingSpiritState(Ref<GameObject> owner);

    Ref<WalkingSpiritObject> Spirit;
};

class WalkingSpiritObject : public SpiritObject {
    ENGINE_COMPONENT(WalkingSpiritObject, SpiritObject)
public:
    static constexpr int kHashCount = 10;
    static const std::array<const char*, kHashCount>& StateNames();
    static int SpiritHash(int index);
    static constexpr engine::AnimatorParameterId kWalkSpeedParameter{"SpiritWalkSpeed"};
    static constexpr const char* kReachAX = "SpiritReachAX";
    static constexpr const char* kReachAY = "SpiritReachAY";
    static constexpr const char* kReachBX = "SpiritReachBX";
    static constexpr const char* kReachBY = "SpiritReachBY";
    // The bools the AI raises: two actions (P, Q) and two walks (R, S).
    static constexpr const char* kActionP = "SpiritActionP";
    static constexpr const char* kActionQ = "SpiritActionQ";
    static constexpr const char* kWalkR = "SpiritWalkR";
    static constexpr const char* kWalkS = "SpiritWalkS";

    // It links itself to the fox's anchor rather than seeking anchors.
    WalkingSpiritObject() { SeeksAnchors = false; }
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnUpdate() override;
    void BuildStates() override;
    // The base's push, then the pending move goes to the motor.
    void PushLocomotion() override;
    void ClearPendingMove() override { PendingMove = Vector3::zero; }
    void AddPendingMove(const Vector3& v) override { PendingMove += v; }
    // The base check once after each start.
    void UpdateRelease() override;
    // Without attach points its own position, else the point of the last reach pose.
    Vector3 get_Position() const override;
    void DrawGizmos() override;
    // A walking spirit does not fly, fade or arrive.
    void UpdateFade() override {}
    void UpdateFlight() override {}
    void OnArrived() override {}
    // The walk-speed float along x, this frame.
    void WalkStep();

    Ref<SpiritAnchor> LinkedAnchor;
    Ref<CharacterMotor> SpiritMotor;
    Vector3 PendingMove;
    bool ReleaseChecked = false;
    bool AttachedAtA = false;
    float WalkSpeedScale = 1.0f;
    float ReachRate = 1.0f;
    Ref<Transform> AttachPointA;
    Ref<Transform> AttachPointB;
    float ReachRangeA = 2.0f;
    float ReachInnerA = 1.0f;
    float ReachRangeB = 2.0f;
    float ReachInnerB = 1.0f;
    AnimationCurve ReachCurve;

    // Enter lowers its bools; walk: WalkStep each frame (unlessBlending: not while blending).
    class StateSpirit : public WalkingSpiritState {
    public:
        StateSpirit(Ref<GameObject> owner, std::array<const char*, 2> bools, bool walk, bool unlessBlending);
        void Enter() override;
        bool EnsureEntered() override;

    private:
        std::array<const char*, 2> bools_;
        bool walk_;
        bool unlessBlending_;
    };

private:
    void LinkToFoxAnchor();
};

}  // namespace game
