#pragma once
// A stretch of the level along which curves of the progress shape the framing camera: three
// offset vectors of the camera and three depth-of-field values. One volume at a time is current
// (class-wide); it eases the camera's vectors toward its targets every frame, snapping each once
// it is within a 0.01 grid, and counts as settled when all of them, and the depth-of-field values
// it compares, are reached. Only the followed object (the active character, by default) drives
// the targets; passing from one volume into the next hands the camera over.
#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerProgress.h"

namespace game {

class CurveMoveTrigger : public TriggerProgress {
    ENGINE_COMPONENT(CurveMoveTrigger, TriggerProgress)
public:
    static constexpr float kGrid = 0.01f;
    // A depth-of-field target that is not compared (its curve has fewer than two keys).
    static constexpr float kNoTarget = -1.0f;

    CurveMoveTrigger() = default;
    void Reflect(Reflector& r) override;

    void Update() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void OnDrawGizmos() override;
    void ApplyProgress(float progress) override;

    Vector3 EvaluateOffsetA(float t) const;
    Vector3 EvaluateOffsetB(float t) const;
    Vector3 EvaluateOffsetC(float t) const;

    // A new object named after the class carrying a new volume.
    static Ref<CurveMoveTrigger> Create();
    static Ref<CurveMoveTrigger> get_Current();
    Ref<GameObject> get_Followed() const { return followed; }
    bool get_Settled() const { return settled; }

    AnimationCurve dofCurveA;
    AnimationCurve focusCurve;
    AnimationCurve dofCurveB;
    AnimationCurve offsetCurveAX, offsetCurveAY, offsetCurveAZ;
    AnimationCurve offsetCurveBX, offsetCurveBY, offsetCurveBZ;
    AnimationCurve offsetCurveCX, offsetCurveCY, offsetCurveCZ;
    bool activeCharacterOnly = true;
    float blendTime = 1.0f;
    bool respectCameraOverride = true;
    Ref<GameObject> followed;
    float focusTarget = 0.0f;
    float dofTargetA = 0.0f;
    float dofTargetB = 0.0f;
    Vector3 offsetTargetA, offsetTargetB, offsetTargetC;
    bool settled = false;
    // 1 to 3: the offset triple A, B or C; 4: dofCurveA; 5: focusCurve; else nothing.
    int gizmoCurveSet = 0;

private:
    void DrawCurve(const AnimationCurve& curve, int kind) const;
};

}  // namespace game
