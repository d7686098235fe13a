/*
 * Turns a spirit's events and movement into effects. Event handlers are attached on enabling and
 * detached on disabling; each looks up a preset by the event's kind and ignores kinds without one.
 * Movement effects are spawned once, kept, and given an intensity from the distance covered since
 * the last step divided by time and MaxSpeed. Event effects are either left to end by themselves
 * or held until the next event replaces them, depending on the class.
 */
#include "game/fx/effects/SpiritFx.h"

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/DebugGraph.h"
#include "game/fx/effects/FxInstance.h"
#include "game/level/props/SmallProps.h"

namespace game {

namespace {

// The preset of an event kind among (kind, preset) pairs; none for other kinds.
Ref<FxPreset> PresetFor(int kind, std::initializer_list<std::pair<int, Ref<FxPreset>>> presets) {
    // A kind that is listed but has no preset assigned gives the same empty result as an unlisted
    // kind, so callers need only one test.
    for (const auto& [k, preset] : presets)
        if (k == kind) return preset;
    return Ref<FxPreset>();
}

}  // namespace

// ---- SpiritMotionFx ----

void SpiritMotionFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Event0Preset", Event0Preset);
    r.Field("MotionPreset", MotionPreset);
    r.Field("Event12Preset", Event12Preset);
    r.Field("MaxSpeed", MaxSpeed);
}

void SpiritMotionFx::OnEnable() {
    own_ = transform();
    spirit_ = GetComponent<SpiritObject>();
    // Thrown before anything is attached, so a failed enabling leaves no handler behind.
    if (!spirit_) throw NullReferenceException("SpiritMotionFx on " + gameObject()->name() + " needs a spirit");
    spirit_->SpiritEvent += SpiritObjectHandler::Bind(this, &SpiritMotionFx::OnSpiritEvent);
    // Taken afresh at each enabling, so a move made while disabled does not count as speed.
    lastPosition_ = own_->position();
}

void SpiritMotionFx::SpawnMotion() {
    // Start and OnAfterTemplateCopy both come through here; a movement effect that still exists is
    // kept.
    if (motion_) return;
    if (!MotionPreset) throw NullReferenceException("SpiritMotionFx on " + gameObject()->name() + " has no motion preset");
    const Ref<Transform> t = transform();
    motion_ = MotionPreset->Spawn(t, t->position(), t->rotation());
}

void SpiritMotionFx::Start() {
    // Tells OnAfterTemplateCopy that a movement effect is due; before Start it spawns none and
    // leaves that to Start.
    started_ = true;
    SpawnMotion();
}

void SpiritMotionFx::FixedUpdate() {
    if (!own_ || !own_->hasChanged()) return;
    // Moving 0.1 in a fixed step of 0.02 s is a speed of 5, which with a MaxSpeed of 10 gives an
    // intensity of 0.5.
    const float speed = Vector3::Distance(own_->position(), lastPosition_) / Time::fixedDeltaTime() / MaxSpeed;
    if (motion_) motion_->SetIntensity(Mathf::Clamp01(speed));
    lastPosition_ = own_->position();
}

void SpiritMotionFx::OnDisable() {
    lastPosition_ = Vector3::zero;
    // The binding must name the same object and method as the one added in OnEnable to remove it,
    // and spirit_ is needed for that, so it is cleared only afterwards.
    if (spirit_) spirit_->SpiritEvent -= SpiritObjectHandler::Bind(this, &SpiritMotionFx::OnSpiritEvent);
    own_ = Ref<Transform>();
    spirit_ = Ref<SpiritObject>();
}

void SpiritMotionFx::OnDestroy() {
    if (motion_) motion_->Stop(0.0f);
}

void SpiritMotionFx::OnSpiritEvent(SpiritObject*, SpiritEventArgs* args) {
    const Ref<FxPreset> preset = PresetFor(args->get_Kind(), {{12, Event12Preset}, {0, Event0Preset}});
    if (!preset) return;
    const Ref<Transform> t = transform();
    // The result is not kept: FxInstance removes itself once its parts have finished, so several
    // of these can overlap.
    preset->Spawn(t, t->position(), t->rotation());
}

void SpiritMotionFx::OnBeforeTemplateCopy() { FxInstance::DestroyNow(motion_); }

void SpiritMotionFx::OnAfterTemplateCopy() {
    if (started_) SpawnMotion();
}

// ---- SpiritEventFx ----

void SpiritEventFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Event11Preset", Event11Preset);
    r.Field("Event0Preset", Event0Preset);
    r.Field("Event12Preset", Event12Preset);
    r.Field("Anchor", Anchor);
}

// The fade lasts at most kReplaceFade: an effect with 0.3 s left fades over 0.3 s. After that it
// hands itself back through its own Update, so the reference can be dropped at once.
void SpiritEventFx::FadeOutAndForget(Ref<FxInstance>& instance) {
    if (instance) instance->Stop(kReplaceFade);
    instance = Ref<FxInstance>();
}

void SpiritEventFx::Follow(const Ref<GameObject>& object, const Ref<Transform>& target) {
    if (!object || !target) return;
    object->AddComponent<TransformFollower>()->SetTarget(target);
}

void SpiritEventFx::Awake() {
    // Fetched once and kept while disabled, unlike in SpiritMotionFx; a missing spirit is reported
    // only by OnEnable.
    spirit_ = GetComponent<SpiritObject>();
    const std::string on = " (spirit effects on " + gameObject()->name() + ")";
    DebugDraw::AssertWithMessage(bool(Event11Preset), "no preset for spirit event 11" + on);
    DebugDraw::AssertWithMessage(bool(Event0Preset), "no preset for spirit event 0" + on);
    DebugDraw::AssertWithMessage(bool(Event12Preset), "no preset for spirit event 12" + on);
}

void SpiritEventFx::OnEnable() {
    if (!spirit_) throw NullReferenceException("SpiritEventFx on " + gameObject()->name() + " needs a spirit");
    spirit_->SpiritEvent += SpiritObjectHandler::Bind(this, &SpiritEventFx::OnSpiritEvent);
    listening_ = true;
}

void SpiritEventFx::OnDisable() {
    // listening_ is set only after the handler was attached, so a failed OnEnable leads to no
    // removal here.
    if (spirit_ && listening_) spirit_->SpiritEvent -= SpiritObjectHandler::Bind(this, &SpiritEventFx::OnSpiritEvent);
    listening_ = false;
}

void SpiritEventFx::OnDestroy() {
    spirit_ = Ref<SpiritObject>();
    // The effect hangs under the spawn root, not under this object, so it can finish its fade
    // after this component is gone.
    FadeOutAndForget(current_);
}

void SpiritEventFx::OnSpiritEvent(SpiritObject*, SpiritEventArgs* args) {
    const Ref<Transform> anchor = AnchorOrSelf();
    const Ref<FxPreset> preset = PresetFor(args->get_Kind(), {{11, Event11Preset}, {0, Event0Preset}, {12, Event12Preset}});
    // Leaves before current_ is touched, so an event of another kind does not cut the running
    // effect short.
    if (!preset) return;
    // Must come before the assignment below: once current_ is overwritten, nothing here could stop
    // a looping predecessor.
    FadeOutAndForget(current_);
    current_ = preset->Spawn(EffectSpawnRoot(), anchor->position(), anchor->rotation());
    // Being no child of the anchor, the effect would stay where it was spawned without the
    // follower.
    if (current_) Follow(current_->gameObject(), anchor);
}

// ---- SpiritEventMotionFx ----

void SpiritEventMotionFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("MotionPreset", MotionPreset);
    r.Field("MaxSpeed", MaxSpeed);
}

void SpiritEventMotionFx::Awake() {
    // The base version fetches the spirit; without this call OnEnable would throw.
    SpiritEventFx::Awake();
    DebugDraw::AssertWithMessage(bool(MotionPreset), "no motion preset (SpiritEventMotionFx on " + gameObject()->name() + ")");
}

void SpiritEventMotionFx::SpawnMotionIfMissing() {
    if (motion_) return;
    // The anchor has to be set here: unlike the event effects, the movement effect does not fall
    // back on the object's own transform.
    if (!Anchor || !MotionPreset)
        throw NullReferenceException("SpiritEventMotionFx on " + gameObject()->name() + " needs an anchor and a motion preset");
    motion_ = MotionPreset->Spawn(Anchor, Anchor->position(), Anchor->rotation());
    // Silent until Update has measured a movement.
    if (motion_) motion_->SetIntensity(0.0f);
}

void SpiritEventMotionFx::Start() {
    if (!Anchor) throw NullReferenceException("SpiritEventMotionFx on " + gameObject()->name() + " needs an anchor");
    // Seeded before the first Update, which would otherwise measure the distance from the origin.
    lastPosition_ = Anchor->position();
    SpawnMotionIfMissing();
}

void SpiritEventMotionFx::Update() {
    const float dt = Time::deltaTime();
    // A frame without time would divide by zero. lastPosition_ is left alone, so a move made
    // meanwhile counts in the next frame that has time.
    if (dt == 0.0f || !Anchor) return;
    const Vector3 d = Anchor->position() - lastPosition_;
    // The speed of a single frame, without averaging: 0.03 in 0.02 s is 1.5, half of the default
    // MaxSpeed, so the intensity is 0.5. Higher speeds are clamped by SetIntensity.
    if (motion_) motion_->SetIntensity(d.magnitude() / dt / MaxSpeed);
    lastPosition_ = lastPosition_ + d;
}

void SpiritEventMotionFx::OnDestroy() {
    // The base call fades the event effect out, while the movement effect below goes silent at
    // once.
    SpiritEventFx::OnDestroy();
    FxInstance::StopAndForget(motion_);
}

// Only the movement effect is destroyed, since it is a child of the anchor; the event effect was
// spawned under the spawn root and plays on.
void SpiritEventMotionFx::OnBeforeTemplateCopy() { FxInstance::DestroyNow(motion_); }

}  // namespace game
