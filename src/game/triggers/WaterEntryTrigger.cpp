#include "game/triggers/WaterEntryTrigger.h"

#include "engine/object/GameObject.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

void WaterEntryTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("surface", surface);
    r.Field("surfaceHeight", surfaceHeight);
    r.Field("swimFlag", swimFlag);
    r.Field("secondaryWater", secondaryWater);
}

void WaterEntryTrigger::EnterWater(const Ref<GameObject>& object, bool first) {
    if (!object) return;
    const Ref<CharacterAnimBase> c = object->GetComponent<CharacterAnimBase>();
    if (!c) return;
    if (c->IsBusy || c->isOnLedge || c->HasCurrentTraversal() || c->traversalTracker.IsInBand()) return;
    const Ref<WaterEntryTrigger> self(this);
    if (secondaryWater)
        c->SecondaryWaterVolume = self;
    else
        c->PrimaryWaterVolume = self;
    const Ref<CharacterMotor> motor = c->get_Motor();
    if (motor && motor->get_IsParented()) return;
    c->SetBool(CharacterAnimBase::kUnderWaterReleaseParameter, false);
    c->SetBool(CharacterAnimBase::kJumpOutParameter, false);
    if (first) {
        if (motor) motor->set_VerticalSpeed(0.0f);
        c->SampleTracker();
    }
    const float h = SurfaceHeight();
    if (secondaryWater)
        c->OnSecondaryWater(h);
    else
        c->SetInWater(true, swimFlag, h);
}

void WaterEntryTrigger::OnTriggerEnter(Ref<Collider> collider) {
    TriggerBase::OnTriggerEnter(collider);
    if (rejected || !collider) return;
    EnterWater(collider->gameObject(), true);
}

void WaterEntryTrigger::OnTriggerStay(Ref<Collider> collider) {
    TriggerBase::OnTriggerStay(collider);
    if (rejected || !collider) return;
    const Ref<CharacterAnimBase> c = collider->GetComponent<CharacterAnimBase>();
    if (!c) return;
    if (!c->get_IsInWater() && !c->IsMotorOverridden && !c->IsInBlockingState()) EnterWater(collider->gameObject(), false);
    if (c) c->SetSurfaceHeight(SurfaceHeight());
}

}  // namespace game
