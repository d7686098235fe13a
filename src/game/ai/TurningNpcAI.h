#pragma once
// A non-player creature that moves itself in the side-view plane, without the character motor:
// it rolls its body about the view axis toward where it wants to go and advances along its nose.
// It watches two lists of points: whenever a playable character's area marker comes near one of
// them, a hook is told (the guard deals damage there). In guard mode it leaves its home to chase
// a character within its detection distance, gives up beyond a leash and swims back home.
// It does not switch itself on: whoever places it calls set_IsActive.
#include <vector>

#include "engine/object/Transform.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;
class BasicAnimation;

class TurningNpcAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(TurningNpcAI, HumanoidNpcAIBase)
public:
    enum State : int { Still = 0, Posing = 1, Observing = 2, Chasing = 3, Returning = 4 };
    // Modes: still, alternating poses, observing, guarding.
    static constexpr int kGuardMode = 3;
    static constexpr const char* kPoseSetBool = "PoseA";
    static constexpr const char* kPoseClearBool = "PoseB";

    TurningNpcAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void DebugInspect(DebugWatchFields& panel) override;
    void OnDrawGizmos() override;

    // ---- the overridable operations ----
    virtual bool AcceptsMarker(const Ref<AiAreaMarker>&) { return true; }
    // A character's marker is at a watched point (flag true for the second list).
    virtual void OnMarkerAtPoint(const Ref<AiAreaMarker>&, bool) {}
    virtual void SetPoseFlag(bool flag) { poseFlag_ = flag; }
    virtual float GetLookWeightRate() const { return lookWeightRate; }
    // Each turning step, before the new angles are set.
    virtual void OnTurn(float /*current*/, float /*target*/) {}

    void CheckMarkersAtPoints();
    bool CheckMarkerAtPoints(const Ref<GameObject>& object);
    void SearchMarkers();
    void TogglePose();
    bool IsPoseTimeUp() const;
    // One self-propelled step toward the point.
    void TurnAndMove(float x, float y, float z);
    // Turns along the motion observed since the last call.
    void FaceMotion();
    // The target angle moved by a turn so that it lies within 180 of the current z.
    float UnwrapAngle(float angle) const;
    void SetLookEnabled(bool on);
    bool get_LookHasTarget() const;
    void ChaseStep();
    void ReturnHomeStep();
    void GiveUpTarget();
    void SetHome() { home_ = transform()->position(); }
    void StartCooldown() { cooldownTimer_.Start(); }
    bool get_PoseFlag() const { return poseFlag_; }
    const Vector3& get_Home() const { return home_; }
    Ref<AiAreaMarker> get_ChasedMarker() const { return chasedMarker_; }

    int mode = 0;
    std::vector<Ref<Transform>> points1;
    std::vector<Ref<Transform>> points2;
    float pointRadius = 0.5f;
    float poseTimeSet = 5.0f;
    float poseTimeClear = 5.0f;
    float lookWeightRate = 0.25f;
    float moveSpeed = 2.0f;
    float turnRate = 3.0f;
    float furtherDistance = 15.0f;
    float leashDistance = 8.0f;
    float homeRadius = 0.5f;
    float cooldown = 3.0f;

private:
    // The turning of steps 4 to 8 of a move toward the angle.
    void TurnToward(float angle, bool advance);

    Ref<BasicAnimation> animation_;
    GameTimer poseTimer_;
    GameTimer cooldownTimer_;
    Vector3 lastPosition_;
    Ref<AiAreaMarker> chasedMarker_;
    Vector3 home_;
    bool poseFlag_ = false;
};

// The guard: a character's marker at a watched point is hurt there, and a chase ends.
class TurningGuardNpcAI : public TurningNpcAI {
    ENGINE_COMPONENT(TurningGuardNpcAI, TurningNpcAI)
public:
    TurningGuardNpcAI() = default;
    void Reflect(Reflector& r) override;
    std::vector<std::string> GetStateNames() const override;
    void OnMarkerAtPoint(const Ref<AiAreaMarker>& marker, bool flag) override;

    float guardRange = 10.0f;
};

}  // namespace game
