/*
 * Fits a scene to the device when its components start. The deactivator and the mesh limit act
 * through the quality level's hooks, while the selector and the remover ask the quality manager
 * for its device variant flag and keep one of two setups. Both of these destroy the components
 * they reject, so a later change of the flag would not bring them back.
 */
#include "game/fx/quality/QualityLevelComponents.h"

#include <string>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/interaction/ActiveCharacterWatcher.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/morph/MeshEffectBuilder.h"
#include "game/fx/quality/CameraRenderComponents.h"
#include "game/fx/quality/QualityManager.h"
#include "game/state/ZoneActivity.h"
#include "kits/glow/OutlineGlow.h"

namespace game {

namespace {
QualityManager& Quality(const char* who) {
    QualityManager* quality = GameRoot::Find<QualityManager>();
    if (quality == nullptr) throw NullReferenceException(std::string(who) + ": no quality manager");
    return *quality;
}

// The two removals, made once and kept.
const std::function<void(const Ref<kits::glow::OutlineGlowRenderer>&)>& DestroyGlowRenderer() {
    // A function-local static is built on the first call and kept, so the returned reference stays
    // valid between calls; the lambda captures nothing, so one copy serves every remover.
    static const std::function<void(const Ref<kits::glow::OutlineGlowRenderer>&)> action =
        [](const Ref<kits::glow::OutlineGlowRenderer>& c) {
            if (DebugLog::IsSwitchA()) DebugLog::Log("VariantComponentRemover: removes " + c->gameObject()->name());
            Object::Destroy(c);
        };
    return action;
}
const std::function<void(const Ref<CameraNearPlaneEffect>&)>& DestroyNearPlaneEffect() {
    static const std::function<void(const Ref<CameraNearPlaneEffect>&)> action = [](const Ref<CameraNearPlaneEffect>& c) {
        if (DebugLog::IsSwitchA()) DebugLog::Log("VariantComponentRemover: removes " + c->gameObject()->name());
        Object::Destroy(c);
    };
    return action;
}
}  // namespace

void QualityLevelDeactivator::Deactivate() { gameObject()->SetActive(false); }

void QualityLevelMeshLimit::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("highLimit", highLimit);
    r.Field("mediumLimit", mediumLimit);
    r.Field("lowLimit", lowLimit);
}

// With the default fields, quality level 2 gives a limit of 5, level 1 a limit of 2 and level 0 a
// limit of 1.
void QualityLevelMeshLimit::Limit(int limit) {
    const Ref<MeshEffectBuilder> builder = GetComponent<MeshEffectBuilder>();
    if (DebugLog::IsSwitchA())
        DebugLog::Log("QualityLevelMeshLimit: " + gameObject()->name() + " " + std::to_string(builder->CopyCount) +
                      " limit " + std::to_string(limit));
    builder->LowerCopyCount(limit);
}

void SwitchReactionSelector::Start() {
    if (Quality("SwitchReactionSelector").get_DeviceVariantFlag()) UseMessageReaction();
    else UseCurveReaction();
    // The choice is made once, so the selector then removes itself; if the manager is missing,
    // Quality throws first and the selector and both reactions stay.
    Object::Destroy(Ref<SwitchReactionSelector>(this));
}

void SwitchReactionSelector::UseMessageReaction() {
    if (DebugLog::IsSwitchA()) DebugLog::Log("SwitchReactionSelector: the message reaction on " + gameObject()->name());
    const Ref<ActiveCharacterWatcher> watcher = GetComponent<ActiveCharacterWatcher>();
    const Ref<GlowSwitchReaction> curve = GetComponent<GlowSwitchReaction>();
    const Ref<BroadcastSwitchReaction> message = GetComponent<BroadcastSwitchReaction>();
    // The glow reaction goes even when there is no broadcast reaction; in that case the fault is
    // reported and the watcher's Reaction is left as it was.
    if (curve) Object::Destroy(curve);
    if (message) watcher->Reaction = message;
    else SetupFault::Report(*this, "SwitchReactionSelector: no message reaction");
}

// The mirror case: the broadcast reaction goes first, and the watcher is written only when a glow
// reaction exists.
void SwitchReactionSelector::UseCurveReaction() {
    if (DebugLog::IsSwitchA()) DebugLog::Log("SwitchReactionSelector: the curve reaction on " + gameObject()->name());
    const Ref<ActiveCharacterWatcher> watcher = GetComponent<ActiveCharacterWatcher>();
    const Ref<GlowSwitchReaction> curve = GetComponent<GlowSwitchReaction>();
    const Ref<BroadcastSwitchReaction> message = GetComponent<BroadcastSwitchReaction>();
    if (message) Object::Destroy(message);
    if (curve) watcher->Reaction = curve;
    else SetupFault::Report(*this, "SwitchReactionSelector: no curve reaction");
}

// The flag is read once here: true removes the glow renderers and leaves the near-plane effects,
// false does the reverse.
void VariantComponentRemover::Start() {
    if (Quality("VariantComponentRemover").get_DeviceVariantFlag()) RemoveOutlineGlowRenderers();
    else RemoveNearPlaneEffects();
}

void VariantComponentRemover::RemoveOutlineGlowRenderers() {
    ZoneActivity::ForEachInZone<kits::glow::OutlineGlowRenderer>(gameObject(), DestroyGlowRenderer());
}

void VariantComponentRemover::RemoveNearPlaneEffects() {
    ZoneActivity::ForEachInZone<CameraNearPlaneEffect>(gameObject(), DestroyNearPlaneEffect());
}

}  // namespace game
