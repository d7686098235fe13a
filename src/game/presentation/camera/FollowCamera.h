#pragma once
// A gameplay camera that follows the playable characters, one of five ways (its Mode, scene
// data): along a rail after the active character with a lead in its facing direction (0), along
// the rail after the pair's midpoint, pulled back to fit both when asked (1), after the girl or
// the fox at the path-tracking camera's depth (2, 3), or framing the pair freely with a velocity
// lead, a floor path and screen-edge events when the pair cannot both stay in view (4). On the
// rail the camera takes its depth from the path at its own x, and registered target points near
// the character pull it toward points of interest. In mode 4 ComputeOnly lets another driver
// use the computed pose while the camera stays put.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/CharacterId.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPath;
class BezierPathLink;
class FollowCamera;
class RegisteredTargetPoint;
class TargetPointRegistry;

enum class FollowCameraMode { RailFollow = 0, RailFramePair = 1, FollowGirl = 2, FollowFox = 3, FramePair = 4 };

// On a node of a camera rail: the follow camera takes its look-at-character switch from the
// first node of the segment it stands over.
class CameraPathNodeMarker : public MonoBehaviour {
    ENGINE_COMPONENT(CameraPathNodeMarker, MonoBehaviour)
public:
    CameraPathNodeMarker() = default;
    void Reflect(Reflector& r) override;
    // The camera keeps its own value aside and takes the marker's.
    void ApplyTo(const Ref<FollowCamera>& camera) const;

    bool LookAtCharacter = false;
};

class FollowCamera : public MonoBehaviour {
    ENGINE_COMPONENT(FollowCamera, MonoBehaviour)
public:
    // An offset for one character (only its y and z count).
    struct CharacterOffset {
        int CharacterKind = CharacterId::Girl;
        Vector3 Offset{0.0f, 1.0f, 0.0f};
        void Reflect(Reflector& r);
    };

    FollowCamera() = default;
    void Reflect(Reflector& r) override;

    // Keeps the current value aside, then takes the given one.
    void SetLookAtCharacter(bool value) {
        SavedLookAtCharacter = LookAtCharacter;
        LookAtCharacter = value;
    }
    void RestoreLookAtCharacter() { LookAtCharacter = SavedLookAtCharacter; }
    void RestoreMode() { Mode = SavedMode; }
    bool get_Active() const { return Active; }
    void set_Active(bool active) { Active = active; }
    // Places the camera at once (at the girl plus the offset; mode 4 frames the pair at once).
    void Snap();

    // ---- mode 4 ----
    void FramePair();
    // The distance that frames the characters; keeps the x lock, the limit flag and the edge
    // events.
    float ComputeFramingDistance(float heightScale);
    void SnapFramePair();
    void set_ComputeOnly(bool on) { ComputeOnly = on; }
    bool get_ComputeOnly() const { return ComputeOnly; }
    Vector3 get_ComputedPosition() const { return ComputedPosition; }
    Quaternion get_ComputedRotation() const { return ComputedRotation; }
    bool get_FramingLimitReached() const { return FramingLimitReached; }
    float get_LockedX() const { return LockedX; }
    float get_SmoothedDistance() const { return SmoothedDistance; }
    Vector3 get_SmoothedFocus() const { return SmoothedFocus; }
    Vector3 get_SmoothedLead() const { return SmoothedLead; }
    bool get_EdgeEventsRaised() const { return EdgeEventsRaised; }

    // The per-frame dispatch by mode.
    void UpdateByMode();
    void FollowRail();
    void FollowRailPair();
    void FollowCharacter(int kind);

    // ---- scene data, in this order ----
    Ref<Camera> ViewCamera;
    Ref<BezierPathLink> Rail;
    Vector3 FollowRates{10.0f, 1.0f, 10.0f};
    Vector3 Offset{0.0f, 1.0f, 0.0f};
    Vector3 LookPointOffset{-1.0f, 0.0f, 0.0f};
    bool LookAtCharacter = false;
    float RotationRate = 1.0f;
    float LookHeight = 1.0f;
    float ScreenAnchor = 0.65f;
    bool Active = true;
    bool FitBoth = false;
    FollowCameraMode Mode = FollowCameraMode::RailFollow;
    FollowCameraMode SavedMode = FollowCameraMode::RailFollow;
    float MaxPullBack = 6.0f;
    float MinPullBack = -2.0f;
    bool UseTargetPoints = true;
    float DistanceSmoothing = 1.5f;
    float VelocityLead = 1.2f;
    float FramingMargin = 0.0f;
    float FramingHeight = 3.0f;
    float MaxFramingHeight = 5.0f;
    Vector3 RotationOffset;
    Vector3 PositionOffset;
    Vector3 LookOffset;
    float EdgeMargin = 100.0f;
    Vector3 LeadOffset;
    float LeadSmoothing = 1.0f;
    Ref<BezierPath> FloorPath;
    Vector3 SmoothedLead;
    Vector3 SmoothedVelocity;
    float SmoothedDistance = 0.0f;
    Vector3 SmoothedFocus;
    float RequestedHeight = 0.0f;
    float HeightThreshold = 0.0f;
    bool SkipPairFit = false;
    float LockedX = 0.0f;
    bool EdgeEventsRaised = false;
    bool FramingLimitReached = false;
    Ref<GameObject> LastActiveCharacter;
    bool UseRequestedHeight = false;
    std::vector<CharacterOffset> CharacterOffsets;
    bool SavedLookAtCharacter = false;
    Vector3 DebugFocus;
    Vector3 SecondPositionOffset;
    Vector3 SecondLookOffset;
    float LeadScale = 1.0f;
    bool ComputeOnly = false;
    Vector3 ComputedPosition;
    Quaternion ComputedRotation = Quaternion::identity;
    std::vector<Ref<RegisteredTargetPoint>> TargetPoints;
    TargetPointRegistry* Registry = nullptr;

protected:
    void Start() override;
    void LateUpdate() override { UpdateByMode(); }
    void OnDrawGizmos() override;

private:
    // tan of the horizontal angle between the view centre and the screen point at fraction s.
    float LeadFactor(float s) const;
    // The rail's depth at the camera's x (zero without a rail), taking a node marker's switch.
    float RailDepth();
    // Pulls (x, y) toward the registered points that accept `around`, distances from `from`.
    void PullToTargetPoints(const Vector3& around, float& x, float& y, float z, float& weight);
    void MoveToward(const Vector3& goal);
    void TurnToward(const Quaternion& goal);
    // The offsets and depth of field a snap starts from: the end of the curve volume last passed.
    void TakeZoneSettings(const Vector3& focus);
    void SendClearingPair(const Ref<GameObject>& active, const Ref<GameObject>& other);
    void SendEdge(const Ref<GameObject>& character, const Vector2& direction, bool horizontal, bool vertical);
};

}  // namespace game
