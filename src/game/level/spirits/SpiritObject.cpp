#include "game/level/spirits/SpiritObject.h"

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"

namespace game {

void SpiritObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SeeksAnchors", SeeksAnchors);
    r.Field("AttachRadius", AttachRadius);
    r.Field("mover", mover);
    r.Field("moveTarget", moveTarget);
}

void SpiritObject::Awake() { BasicAnimation::Awake(); }

void SpiritObject::Start() { BasicAnimation::Start(); }

void SpiritObject::Update() { OnUpdate(); }

void SpiritObject::RaiseSpiritEvent(int code, const Ref<GameObject>& object) {
    if (!SpiritEvent.IsSet()) return;
    SpiritEventArgs args(code, object);
    SpiritEvent(this, &args);
}

void SpiritObject::OnUpdate() {
    const Ref<SpiritObject> alive(this);
    UpdateAnimation();
    if (!alive) return;
    UpdateFlight();
    if (!alive) return;
    PushLocomotion();
    if (!alive) return;
    ClearPendingMove();
    UpdateFade();
    if (alive) UpdateRelease();
}

Vector3 SpiritObject::get_Position() const { return transform()->position(); }

void SpiritObject::ForceDetach() { RaiseSpiritEvent(kForcedDetachCode); }

void SpiritObject::ForceAttach() {
    visible = true;
    RaiseSpiritEvent(kForcedAttachCode);
}

void SpiritObject::ResetToStart() {
    forceFree_ = false;
    visible = true;
}

void SpiritObject::ApplyVisibility() {
    if (!visible || !mover || !moveTarget) return;
    mover->SetActive(true);
}

}  // namespace game
