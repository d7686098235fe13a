#pragma once
// The gameplay camera that keeps both characters (and extra targets) in view. Every frame it
// boxes what it frames, takes the frame centre and the distance that box needs at the camera's
// field of view, smooths both, keeps still while a character is pressed against a screen edge,
// keeps clear of two optional limit paths, adds the layered offsets (trigger volumes, the level
// graph, the shake) and places and aims the camera. In compute-only mode it computes the same
// pose but leaves the transform alone (a shot owns the camera and keys on that pose).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace game {

class BezierPathLink;
class CameraZone;
class CharacterAnimBase;
class RegisteredTargetPoint;

// Eight vectors: the volumes' position, rotation (Euler degrees) and look offsets, the level
// graph's three, the point target points are looked up at and the frame centre.
struct FramingOffsets {
    static constexpr int kCount = 8;
    Vector3 positionA, rotationA, lookA;
    Vector3 positionB, rotationB, lookB;
    Vector3 queryPoint;
    Vector3 frameCentre;

    Vector3& operator[](int i);
    const Vector3& operator[](int i) const { return (*const_cast<FramingOffsets*>(this))[i]; }
    // Entries [0, count) from another set.
    void CopyFrom(const FramingOffsets& other, int count);
};

// Something framed: boxed by its zone, else its collider, else its position.
struct FramingTarget {
    Ref<GameObject> object;
    Ref<Collider> collider;
    Ref<CameraZone> zone;
    Ref<Transform> transform;
};

class PairFramingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PairFramingCamera, MonoBehaviour)
public:
    // The tags that find the limit paths again when their ids do not.
    static constexpr const char* kNearPathTag = "CameraNearPath";
    static constexpr const char* kFloorPathTag = "CameraFloorPath";

    PairFramingCamera();
    void Reflect(Reflector& r) override;

    // ---- driving ----
    // While false the camera stays where it is.
    void set_FramingEnabled(bool enabled) { framingEnabled_ = enabled; }
    bool get_FramingEnabled() const { return framingEnabled_; }
    // Whether something else holds the camera, so that curve volumes leave it alone; nothing
    // does.
    bool HasOverride() const { return false; }
    bool get_ComputeOnly() const { return computeOnly_; }
    void set_ComputeOnly(bool on) { computeOnly_ = on; }
    // Zero offsets, focus and distance: the next frame snaps onto the measured centre at the
    // required distance. Finds the limit paths again (by id, else by tag), switches both edge
    // locks on and clears the edge sides (a hold in force stays).
    void ResetState();
    // ResetState when the game manager has its characters.
    void ResetIfEnabled();

    // ---- the computed pose of the last frame ----
    Vector3 get_CameraPosition() const { return cameraPosition_; }
    Quaternion get_CameraRotation() const { return cameraRotation_; }
    Vector3 get_LookPoint() const { return lookPoint_; }
    // The character controllers' names for the same pose.
    Vector3 get_FramedPosition() const { return cameraPosition_; }
    Quaternion get_FramedRotation() const { return cameraRotation_; }
    bool HasMovedMoreThan(float threshold) const;
    // The world point under the screen centre at depth 0.
    Vector3 ScreenCentreToWorld() const;

    // A point a placed rig may focus on instead (none by default).
    bool get_FramingPointInUse() const { return framingPointInUse_; }
    Vector3 get_FramingPoint() const { return framingPoint_; }
    void SetFramingPoint(const Vector3& point, bool inUse) {
        framingPoint_ = point;
        framingPointInUse_ = inUse;
    }

    // ---- what is framed ----
    // The girl's or the fox's object switches that character's framing on; any other object
    // joins the extra targets (twice added, twice framed). RemoveTarget undoes either (the first
    // match only); destroyed extra targets leave at the next frame.
    void AddTarget(const Ref<GameObject>& target);
    void RemoveTarget(const Ref<GameObject>& target);
    bool get_FrameGirl() const { return frameGirl; }
    bool get_FrameFox() const { return frameFox; }
    std::vector<Ref<GameObject>> get_ExtraTargets() const;
    bool HasExtraTarget(const Ref<GameObject>& target) const;
    const std::vector<FramingTarget>& get_FramedTargets() const { return framedTargets_; }

    // ---- offsets ----
    // What this frame asks for; trigger volumes write the first triple, the level graph the
    // second (through SetScriptedOffsets).
    FramingOffsets& get_TargetOffsets() { return targetOffsets_; }
    const FramingOffsets& get_CurrentOffsets() const { return currentOffsets_; }
    const FramingOffsets& get_HeldOffsets() const { return heldOffsets_; }
    void SetScriptedOffsets(const Vector3& position, const Vector3& rotation, const Vector3& look) {
        targetOffsets_.positionB = position;
        targetOffsets_.rotationB = rotation;
        targetOffsets_.lookB = look;
    }
    Vector3 get_ScriptedPositionOffset() const { return targetOffsets_.positionB; }
    Vector3 get_ScriptedRotationOffset() const { return targetOffsets_.rotationB; }
    Vector3 get_ScriptedLookOffset() const { return targetOffsets_.lookB; }
    // Offset volumes ask before writing; the camera never locks them.
    bool get_OffsetsLocked() const { return false; }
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

    // ---- screen edges ----
    bool get_HorizontalEdgeLock() const { return horizontalEdgeLock; }
    bool get_VerticalEdgeLock() const { return verticalEdgeLock; }
    // Written directly (a saved lock put back), without releasing anyone.
    void set_HorizontalEdgeLock(bool locked) { horizontalEdgeLock = locked; }
    void set_VerticalEdgeLock(bool locked) { verticalEdgeLock = locked; }
    // Clears the horizontal lock and its sides and releases both characters (event 39 for the
    // active character, then the other one).
    void DisableHorizontalEdgeLock();
    void ReleaseScreenEdges() { DisableHorizontalEdgeLock(); }
    // Sets the vertical lock; clearing it clears its sides and releases both as above.
    void SetVerticalEdgeLock(bool on);
    void SetScreenEdgeLock(bool on) { SetVerticalEdgeLock(on); }
    // The sides `who`'s character is pressed against (the active character's when `who` is on
    // it, else the other's); false when it touches none.
    bool TryGetScreenEdgeArgs(const Ref<Component>& who, ScreenEdgeEventArgs& args) const;
    bool IsAnyEdgeHeld() const;
    bool IsHoldingHorizontally() const { return horizontalHoldTimer_.IsRunning(); }
    bool IsHoldingVertically() const { return verticalHoldTimer_.IsRunning(); }
    bool IsBlendingBack() const { return blendTimer_.IsRunning(); }

    // ---- per-frame results ----
    Vector3 get_BoxCentre() const { return boxCentre_; }
    Vector3 get_AttractedPoint() const { return attractedPoint_; }
    float get_Distance() const { return distance_; }
    float get_MaximumDistance() const { return maximumDistance_; }
    float get_ZoomFraction() const { return zoomFraction_; }
    float get_TargetPointWidth() const { return targetPointWidth_; }
    float get_TargetPointWeight() const { return targetPointWeight_; }
    bool get_GirlPointForced() const { return girlPointForced_; }
    bool get_EdgesSuppressed() const { return edgesSuppressed_; }
    // The distance the current box needs (what the frame asks for before smoothing).
    float RequiredDistance();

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

    // Read by the camera zones.
    bool get_UseGirlZoneQueryPoint() const { return useGirlZoneQueryPoint; }
    bool get_RawPush() const { return rawPush; }
    bool get_NoVerticalPush() const { return noVerticalPush; }

    // ---- scene data ----
    float minFrameWidth = 4.0f;
    float maxFrameWidth = 8.0f;
    float holdMargin = 0.05f;
    float releaseMargin = 0.07f;
    bool targetPointsDisabled = false;
    float distanceFactor = 1.5f;
    Ref<BezierPathLink> nearLimitPath;
    std::string nearLimitPathId;
    Ref<BezierPathLink> floorPath;
    std::string floorPathId;
    bool clampLookToFloor = true;
    float distanceSmoothing = 2.0f;
    float positionSmoothing = 2.0f;
    bool useNearPathHeight = true;
    bool horizontalEdgeLock = true;
    bool verticalEdgeLock = true;
    bool fitWidth = true;
    bool fitHeight = true;
    bool frameGirl = true;
    bool frameFox = true;
    bool fixedDistance = false;
    float verticalFitDistance = 0.0f;
    bool useGirlZoneQueryPoint = false;
    bool includeFlaggedZones = false;
    bool rawPush = true;
    bool noVerticalPush = false;
    float holdDuration = 0.5f;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnLevelWasLoaded(int level) override;
    void OnDrawGizmos() override;

private:
    struct EdgeSides {
        bool right = false, left = false, top = false, bottom = false;
    };

    bool CacheCharacters();
    Vector3 ComputeFrameCentre(const Ref<GameObject>& active, const Ref<GameObject>& other);
    void AddBox(const FramingTarget& target);
    Vector3 Attract(const Vector3& q, const Ref<CharacterAnimBase>& controller);
    void HoldHorizontally();
    void HoldVertically();
    // Keeps the camera's x (axis 0) or y (axis 1) at the focus.
    void Hold(int axis);
    void BlendOffsets();
    void Place(const Vector3& position, const Vector3& look);
    void DetectScreenEdges(const Ref<GameObject>& active, const Ref<GameObject>& other);
    void DetectAxis(bool horizontal, const Ref<GameObject>& character, const Ref<Collider>& collider, bool& hold,
                    EdgeSides& sides, const Vector3& holdMin, const Vector3& holdMax, const Vector3& releaseMin,
                    const Vector3& releaseMax);
    void ReleaseCharacters();
    void DispatchEdge(const Ref<GameObject>& character, bool horizontal, bool vertical, const Vector2& direction);
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    Ref<BezierPathLink> FindPath(const Ref<BezierPathLink>& current, const std::string& id, const char* tag) const;
    bool IsGirl(const Ref<GameObject>& character) const;

    bool framingEnabled_ = true;
    bool computeOnly_ = false;
    bool framingPointInUse_ = false;
    Vector3 framingPoint_;
    std::vector<FramingTarget> extraTargets_;
    std::vector<FramingTarget> framedTargets_;
    FramingTarget girlEntry_, foxEntry_;
    FramingOffsets targetOffsets_, heldOffsets_, currentOffsets_;
    Vector3 focus_;
    float distance_ = 10.0f;
    float targetPointWidth_ = 0.0f;
    float targetPointWeight_ = 0.0f;
    bool girlPointForced_ = false;
    bool edgesSuppressed_ = false;
    Ref<GameObject> minXOwner_, maxXOwner_, minYOwner_, maxYOwner_;
    float innerMinX_ = 0, innerMaxX_ = 0, innerMinY_ = 0, innerMaxY_ = 0;
    float outerMinX_ = 0, outerMaxX_ = 0, outerMinY_ = 0, outerMaxY_ = 0;
    bool activeHorizontalHold_ = false, otherHorizontalHold_ = false;
    bool activeVerticalHold_ = false, otherVerticalHold_ = false;
    EdgeSides activeSides_, otherSides_;
    Vector3 cameraPosition_;
    Quaternion cameraRotation_;
    Vector3 lookPoint_;
    Vector3 boxCentre_;
    Vector3 attractedPoint_;
    Vector3 holdRectMin_, holdRectMax_, releaseRectMin_, releaseRectMax_, screenRectMin_, screenRectMax_;
    Vector3 shakePositionOffset_, shakeLookOffset_;
    float zoomFraction_ = 0.0f;
    float maximumDistance_ = 0.0f;
    Vector3 lastFrameCentre_;
    float lastMaximumDistance_ = 0.0f;
    GameTimer horizontalHoldTimer_, verticalHoldTimer_, blendTimer_;
    Vector3 lastPlacementPoint_;
    Ref<GameObject> girlObject_, foxObject_;
    Ref<CharacterAnimBase> girlController_, foxController_;
    Ref<CameraZone> girlZone_, foxZone_;
    Ref<Collider> girlCollider_, foxCollider_;
    std::vector<Ref<RegisteredTargetPoint>> collectedPoints_;
    bool auxFlag_ = false;
    float baseFieldOfView_ = 0.0f;
    float baseFocusDistance_ = 0.0f;
    float baseDofValueA_ = 0.0f;
    float baseDofValueB_ = 0.0f;
    EventSubscription events_;
};

}  // namespace game
