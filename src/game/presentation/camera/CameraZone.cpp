/*
 * Moves a character's dead-zone window once a frame and turns that motion into a push offset for
 * the camera. UpdateZone brings Centre toward the focus, measures how far it moved since
 * LastCentre, sets the static PushTarget from that and applies any recentring last. EndFrame has
 * to follow it, since it saves the values the next frame compares with, eases the push and drops
 * the cached focus. The push vectors are static, so UpdateZone first checks whether its zone may
 * write them.
 */
#include "game/presentation/camera/CameraZone.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

void CameraZone::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("Width", Width);
    r.Field("HeightAbove", HeightAbove);
    r.Field("HeightBelow", HeightBelow);
    r.Field("Centre", Centre);
    r.Field("RecentreDelay", RecentreDelay);
    r.Field("RecentreSmoothing", RecentreSmoothing);
    r.Field("PushDistance", PushDistance);
    r.Field("PushSmoothing", PushSmoothing);
    r.Field("ExcludeFromCentre", ExcludeFromCentre);
    r.Field("UseRawPush", UseRawPush);
}

void CameraZone::Start() {
    Controller = GetComponent<CharacterAnimBase>();
    Motor = GetComponent<CharacterMotor>();
    // Without a motor there is no focus to centre on: the window stays where it was put.
    if (Motor) Centre = LastCentre = GetFocus();
    ClearSharedPush();
    CachedFocus = Vector3::zero;
}

Vector3 CameraZone::GetFocus() {
    // The zero vector marks an empty cache, so a midpoint at the exact origin is just read again
    // on each call. Without a motor the result stays zero.
    if (CachedFocus == Vector3::zero && Motor) CachedFocus = Motor->GetCapsuleMidpointWorld();
    return CachedFocus;
}

Vector3 CameraZone::GetSharedOffset() const {
    if (!ExcludeFromCentre) return GetOffset();
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<CameraZone> zone = girl ? girl->GetComponent<CameraZone>() : Ref<CameraZone>();
    return zone ? zone->GetOffset() : GetOffset();
}

void CameraZone::UpdateZone() {
    PlayerAvatarManager* avatars = GameRoot::Find<PlayerAvatarManager>();
    const Ref<Camera> avatarCamera = avatars ? avatars->ActiveCamera() : Ref<Camera>();
    if (!avatarCamera || !Controller || !Motor) return;
    const Ref<PairFramingCamera> framing = avatarCamera->GetComponent<PairFramingCamera>();
    const float dt = Time::deltaTime();
    const Vector3 f = GetFocus();

    const float dx = f.x - Centre.x;
    const float half = Width * 0.5f;
    // The part beyond the edge is eased in: with Width 3 and the focus 2 to the right, 0.5 is
    // over, and a dt of 0.02 moves the centre by 0.05. The focus can therefore be outside the
    // window for some frames.
    if (dx > half) Centre.x = Mathf::Lerp(Centre.x, Centre.x + (dx - half), dt * 5.0f);
    else if (dx < -half) Centre.x = Mathf::Lerp(Centre.x, Centre.x - (-dx - half), dt * 5.0f);

    if (Motor->IsGroundedFree() && !Controller->get_IsMotorOverridden()) {
        Centre.y = Mathf::Lerp(Centre.y, f.y, dt);
    } else {
        // Off the ground, or while the motor is overridden, the excess is taken in full at once: a
        // focus 2.5 above the centre with HeightAbove 2 lifts it by 0.5.
        const float dy = f.y - Centre.y;
        if (dy > HeightAbove) Centre.y += dy - HeightAbove;
        else if (dy < -HeightBelow) Centre.y -= -dy - HeightBelow;
    }

    // Taken before the recentring below, whose move EndFrame then stores in LastCentre, so
    // recentring by itself makes no push.
    const Vector3 m = Centre - LastCentre;
    Vector3 push(m.x < 0.0f ? -PushDistance : PushDistance, m.y < 0.0f ? -PushDistance : PushDistance, 0.0f);
    // The lambda lets an early return skip just the push, while the recentring after it still
    // runs.
    if (!(m == Vector3::zero) && framing) [&] {
        // A push of zero on an axis fails both sign tests in along, so PushTarget keeps its last
        // value there.
        if (std::fabs(m.x) < 0.01f) push.x = 0.0f;
        if (std::fabs(m.y) < 0.01f) push.y = 0.0f;
        const Ref<GameManager> manager = GameRoot::Find<GameManager>();
        // Decides whether this zone may write the shared target: with the girl's query point a
        // zone that has ExcludeFromCentre set, otherwise the active character's.
        if (framing->get_UseGirlZoneQueryPoint()) {
            if (!ExcludeFromCentre) return;
        } else {
            const Ref<GameObject> active = manager ? manager->GetActiveCharacter() : Ref<GameObject>();
            if (!active || !(active == gameObject())) return;
        }
        const bool blocked = Controller->get_IsBusy() || Controller->IsInBlockingState();
        const Ref<GameObject> other = manager ? manager->GetOtherCharacter() : Ref<GameObject>();
        const Ref<CharacterAnimBase> otherController = other ? other->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
        if (!otherController) return;
        const Vector3 partner = otherController->GetMotorPosition();
        UseRawPush = framing->get_RawPush();
        const Vector3 k = framing->ScreenCentreToWorld();
        // The eased push compares the character's motor with its partner's; the direct one its focus.
        const Vector3 a = UseRawPush ? Controller->GetMotorPosition() : f;
        auto along = [&](int axis) {
            const bool ahead = f[axis] > k[axis] || (ExcludeFromCentre && a[axis] > partner[axis]);
            const bool behind = f[axis] < k[axis] || (ExcludeFromCentre && a[axis] < partner[axis]);
            if (!((ahead && push[axis] > 0.0f) || (behind && push[axis] < 0.0f))) return;
            // The raw target is eased here because get_PushOffset returns it directly; the other
            // one is eased in EndFrame.
            PushTarget[axis] = UseRawPush ? Mathf::Lerp(PreviousPushTarget[axis], push[axis], dt / PushSmoothing) : push[axis];
        };
        along(0);
        if (!blocked && !framing->get_NoVerticalPush()) along(1);
    }();

    InputController* input = InputWrapper::GetCurrentController();
    if (input == nullptr) return;
    if (input->GetButton(kLookButtonA) || input->GetButton(kLookButtonB) || input->GetButtonDown(kActionButton))
        RecentreTimer.Start();
    if (RecentreTimer.IsRunning() && RecentreTimer.get_Elapsed() >= RecentreDelay)
        Centre = Vector3::Lerp(Centre, f, dt / RecentreSmoothing);
}

void CameraZone::EndFrame() {
    LastCentre = Centre;
    PreviousPushTarget = PushTarget;
    SmoothedPush = Vector3::Lerp(SmoothedPush, PushTarget, Time::deltaTime() / PushSmoothing);
    CachedFocus = Vector3::zero;
}

void CameraZone::OnDrawGizmos() {
    Gizmos::set_color(Color(1, 0, 0, 1));
    Gizmos::DrawSphere(Centre, 0.1f);
    Gizmos::set_color(Color(1, 1, 0, 1));
    Gizmos::DrawSphere(Centre + PushTarget, 0.1f);
    Gizmos::set_color(Color(0, 0, 1, 0.2f));
    // The box's middle is not the window's centre: heights of 2 and 1 put it 0.5 above, so it
    // spans from 1 below to 2 above.
    Gizmos::DrawCube(Vector3(Centre.x, Centre.y + (HeightAbove + HeightBelow) * 0.5f - HeightBelow, Centre.z),
                     Vector3(Width, HeightAbove + HeightBelow, 2.0f));
    Gizmos::set_color(Color(0, 1, 0, 1));
    Gizmos::DrawSphere(GetOffset(), 0.2f);
}

}  // namespace game
