#pragma once
// The camera that keeps both characters in frame and holds them at the screen edges. So far
// what the character controllers, the character services and the level graph's camera effects
// ask of it and switch: the screen-edge arguments of a character (of which it has none yet: no
// edge is detected), whether framing runs, the framing point the camera is focused on when one
// is in use (none by default), what it frames (the girl, the fox, extra targets) and the point it
// looks at, the offsets a graph and a shake add, the two screen-edge locks, and the field of view
// and depth of field it found at its start (the pose a return shot goes back to). It computes
// its look point every frame; placing the camera comes with the rest of the framing.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace game {

class PairFramingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PairFramingCamera, MonoBehaviour)
public:
    PairFramingCamera() = default;
    void Reflect(Reflector& r) override;

    // Fills the screen-edge arguments of the character that `who` belongs to; false when the
    // camera has none for it (so far always).
    bool TryGetScreenEdgeArgs(const Ref<Component>& who, ScreenEdgeEventArgs& args) const;

    // While false the camera stays where it is.
    void set_FramingEnabled(bool enabled) { framingEnabled_ = enabled; }
    // After a restart or a jump: the framing starts afresh from where the characters are now
    // (it keeps no smoothed state yet, so that is its look point), when framing runs.
    void ResetIfEnabled() {
        if (framingEnabled_) Update();
    }
    // After a continue: the framing starts afresh; finding the objects it refers to by id and
    // the camera-curve volumes again comes with the rest of the framing.
    void ResetState() { ResetIfEnabled(); }
    bool get_FramingEnabled() const { return framingEnabled_; }
    // Whether something else holds the camera, so that curve volumes leave it alone; nothing
    // does.
    bool HasOverride() const { return false; }
    bool get_FramingPointInUse() const { return framingPointInUse_; }
    Vector3 get_FramingPoint() const { return framingPoint_; }
    void SetFramingPoint(const Vector3& point, bool inUse) {
        framingPoint_ = point;
        framingPointInUse_ = inUse;
    }

    // The girl's or the fox's object sets that character's framed flag; any other object joins
    // the extra targets (once). RemoveTarget undoes either.
    void AddTarget(const Ref<GameObject>& target);
    void RemoveTarget(const Ref<GameObject>& target);
    bool get_FrameGirl() const { return frameGirl; }
    bool get_FrameFox() const { return frameFox; }
    const std::vector<Ref<GameObject>>& get_ExtraTargets() const { return extraTargets_; }
    bool HasExtraTarget(const Ref<GameObject>& target) const;

    // The point the camera looked at in its last update, before any shake: the centre of what
    // it frames plus the graph's look offset.
    Vector3 get_LookPoint() const { return lookPoint_; }

    // The offsets a level graph adds: to the camera position, to its Euler angles after it has
    // turned to its look point, and to its look point.
    void SetScriptedOffsets(const Vector3& position, const Vector3& rotation, const Vector3& look) {
        scriptedPositionOffset_ = position;
        scriptedRotationOffset_ = rotation;
        scriptedLookOffset_ = look;
    }
    Vector3 get_ScriptedPositionOffset() const { return scriptedPositionOffset_; }
    Vector3 get_ScriptedRotationOffset() const { return scriptedRotationOffset_; }
    Vector3 get_ScriptedLookOffset() const { return scriptedLookOffset_; }
    // Set and cleared by the graph's offset node; nothing in the camera reads it.
    void set_AuxFlag(bool flag) { auxFlag_ = flag; }
    bool get_AuxFlag() const { return auxFlag_; }
    // What a shake adds this frame.
    void SetShakeOffsets(const Vector3& position, const Vector3& look) {
        shakePositionOffset_ = position;
        shakeLookOffset_ = look;
    }
    Vector3 get_ShakePositionOffset() const { return shakePositionOffset_; }
    Vector3 get_ShakeLookOffset() const { return shakeLookOffset_; }

    // The two screen-edge locks (both on at the start), written directly.
    bool get_HorizontalEdgeLock() const { return horizontalEdgeLock_; }
    bool get_VerticalEdgeLock() const { return verticalEdgeLock_; }
    void set_HorizontalEdgeLock(bool locked) { horizontalEdgeLock_ = locked; }
    void set_VerticalEdgeLock(bool locked) { verticalEdgeLock_ = locked; }
    // Clears the horizontal lock and releases both characters from the edges (event 39 for
    // the active character, then the other one).
    void DisableHorizontalEdgeLock();
    // Sets the vertical lock; clearing it releases both characters as above.
    void SetVerticalEdgeLock(bool locked);

    // Captured at the start: the camera's field of view, its depth of field's focus (scaled
    // up) and the two values shots blend.
    float get_BaseFieldOfView() const { return baseFieldOfView_; }
    float get_BaseFocusDistance() const { return baseFocusDistance_; }
    float get_BaseDofValueA() const { return baseDofValueA_; }
    float get_BaseDofValueB() const { return baseDofValueB_; }
    void set_BaseFieldOfView(float v) { baseFieldOfView_ = v; }
    void set_BaseFocusDistance(float v) { baseFocusDistance_ = v; }
    void set_BaseDofValueA(float v) { baseDofValueA_ = v; }
    void set_BaseDofValueB(float v) { baseDofValueB_ = v; }

    bool frameGirl = true;
    bool frameFox = true;

protected:
    void Start() override;
    void Update() override;

private:
    void ReleaseCharacters();

    bool framingEnabled_ = true;
    bool framingPointInUse_ = false;
    Vector3 framingPoint_;
    std::vector<Ref<GameObject>> extraTargets_;
    Vector3 lookPoint_;
    Vector3 scriptedPositionOffset_, scriptedRotationOffset_, scriptedLookOffset_;
    bool auxFlag_ = false;
    Vector3 shakePositionOffset_, shakeLookOffset_;
    bool horizontalEdgeLock_ = true;
    bool verticalEdgeLock_ = true;
    float baseFieldOfView_ = 0.0f;
    float baseFocusDistance_ = 0.0f;
    float baseDofValueA_ = 0.0f;
    float baseDofValueB_ = 0.0f;
};

}  // namespace game
