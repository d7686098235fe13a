#pragma once
// The dead-zone window a playable character's camera follows. Its centre stays while the
// character moves inside it and is dragged along when the character leaves it; on the ground it
// eases back onto the character's height, and after a while without the player's look buttons
// it eases back completely. The window's motion swings a push offset shared by every zone, so
// that the camera shows more of where the character is going.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class CharacterAnimBase;
class CharacterMotor;

class CameraZone : public MonoBehaviour {
    ENGINE_COMPONENT(CameraZone, MonoBehaviour)
public:
    // The buttons that keep the window from re-centring while held, and the one whose press does.
    static constexpr InputAction kLookButtonA = InputAction::MoveX;
    static constexpr InputAction kLookButtonB = InputAction::MoveY;
    static constexpr InputAction kActionButton = InputAction::Jump;

    CameraZone() = default;
    void Reflect(Reflector& r) override;

    // The character's capsule midpoint, taken once a frame.
    Vector3 GetFocus();
    // The window's centre.
    Vector3 get_Offset() const { return Centre; }
    // The centre plus the shared push (the raw push target when UseRawPush is set).
    Vector3 GetOffset() const { return Centre + get_PushOffset(); }
    Vector3 get_PushOffset() const { return UseRawPush ? PushTarget : SmoothedPush; }
    // A zone left out of the frame centre answers with the girl's zone.
    Vector3 GetSharedOffset() const;

    float Width = 3.0f;
    float HeightAbove = 2.0f;
    float HeightBelow = 1.0f;
    Ref<CharacterAnimBase> Controller;
    Ref<CharacterMotor> Motor;
    Vector3 Centre;
    Vector3 LastCentre;
    GameTimer RecentreTimer;
    float RecentreDelay = 2.0f;
    float RecentreSmoothing = 1.0f;
    float PushDistance = 3.0f;
    float PushSmoothing = 2.0f;
    Vector3 CachedFocus;
    bool ExcludeFromCentre = false;
    bool UseRawPush = false;

    // Shared by every zone.
    static inline Vector3 PushTarget;
    static inline Vector3 SmoothedPush;
    static inline Vector3 PreviousPushTarget;
    // Zeroes the shared push: a zone's start does, and so does a level load, so that a new
    // level is not framed with the push the last one ended on.
    static void ClearSharedPush() { PushTarget = SmoothedPush = PreviousPushTarget = Vector3::zero; }

protected:
    void Start() override;
    void Update() override { UpdateZone(); }
    // After every per-frame update of the frame.
    void LateUpdate() override { EndFrame(); }
    void OnDrawGizmos() override;

public:
    void UpdateZone();
    void EndFrame();
};

}  // namespace game
