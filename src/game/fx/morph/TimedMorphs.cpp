/*
 * Turns a stored morph value between 0 and 1 into a visible change by reading it off a curve.
 * Apply clamps the value; ActivationMorpher acts on it at once, while the other morphers here only
 * store it and write their target in Update. Start does what has to come first: it records a start
 * position, looks up the water, or logs a material property that is missing. A material check only
 * logs, so Update still runs after it fails.
 */
#include "game/fx/morph/TimedMorphs.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/water/VariableSpeedReflectiveWater.h"

namespace game {

namespace {

// The renderer's own material instance (made private on the first read, the same one after).
// A member without a renderer writes nothing.
Ref<Material> OwnMaterial(Component& c) {
    const Ref<Renderer> renderer = c.GetComponent<Renderer>();
    return renderer ? renderer->material() : Ref<Material>();
}

// Reads the shared material, because asking for the private one as OwnMaterial does would create
// an instance just for the check. A missing renderer or material is logged in the same way as a
// missing property.
void CheckProperty(Component& c, const char* property, const char* member) {
    const Ref<Renderer> renderer = c.GetComponent<Renderer>();
    const Ref<Material> shared = renderer ? renderer->sharedMaterial() : Ref<Material>();
    if (!shared || !shared->HasProperty(property))
        DebugLog::Log(std::string(member) + ": the material of " + c.gameObject()->name() + " has no " + property);
}

}  // namespace

// ---- ActivationMorpher ----

void ActivationMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Value", Value);
    r.Field("Curve", Curve);
    r.Field("Threshold", Threshold);
}

void ActivationMorpher::Apply(float value) {
    Value = Mathf::Clamp01(value);
    Evaluate();
}

void ActivationMorpher::Evaluate() {
    if (!morph::HasCurve(Curve)) return;
    const float c = Mathf::Clamp01(Curve.Evaluate(Value));
    // The object's own flag, not its state in the hierarchy; the engine only hears of a change.
    const Ref<GameObject> go = gameObject();
    // A result equal to the threshold switches the object on. With Threshold 0.5, a curve result
    // of 0.49 switches it off and 0.5 switches it on. As the result is clamped to 0..1, a
    // threshold of 0 or less never switches it off, and one above 1 never switches it on.
    if (go->activeSelf() && c < Threshold) go->SetActive(false);
    else if (!go->activeSelf() && c >= Threshold) go->SetActive(true);
}

// ---- PositionMorpher ----

void PositionMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("StartPosition", StartPosition);
    r.Field("EndPosition", EndPosition);
    r.Field("Value", Value);
    r.Field("Local", Local);
}

void PositionMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

// Replaces any StartPosition set beforehand. EndPosition has to be given in the same space that
// Local selects, since Update blends the two directly.
void PositionMorpher::Start() { StartPosition = Local ? transform()->localPosition() : transform()->position(); }

void PositionMorpher::Update() {
    // Value is a public, reflected field and can change without going through Apply, so it is
    // clamped again here.
    Value = Mathf::Clamp01(Value);
    if (!morph::HasCurve(Curve)) return;
    const Vector3 p = Vector3::Lerp(StartPosition, EndPosition, Curve.Evaluate(Value));
    if (Local) transform()->set_localPosition(p);
    else transform()->set_position(p);
}

// ---- MaterialPropertyMorpher ----

void MaterialPropertyMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Value", Value);
    r.Field("Scale", Scale);
}

void MaterialPropertyMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

void MaterialPropertyMorpher::Start() { CheckProperty(*this, kProperty, "MaterialPropertyMorpher"); }

void MaterialPropertyMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    if (!morph::HasCurve(Curve)) return;
    const float c = Curve.Evaluate(Value);
    // The curve result is not clamped, so a curve may push the offset beyond Scale or below zero.
    // A result of 0.5 with Scale 5 writes 2.5.
    if (const Ref<Material> m = OwnMaterial(*this)) m->SetVector(kProperty, Vector4(0.0f, c * Scale, 0.0f, 1.0f));
}

// ---- BipolarMaterialMorpher ----

void BipolarMaterialMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Value", Value);
}

void BipolarMaterialMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

void BipolarMaterialMorpher::Start() {
    CheckProperty(*this, kPropertyA, "BipolarMaterialMorpher");
    CheckProperty(*this, kPropertyB, "BipolarMaterialMorpher");
}

void BipolarMaterialMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    if (!morph::HasCurve(Curve)) return;
    const float c = Curve.Evaluate(Value);
    const Ref<Material> m = OwnMaterial(*this);
    if (!m) return;
    // A result of 0.25 gives A 0.75 and B 0, a result of -0.4 gives A 1 and B 0.4, and zero gives
    // A 1 and B 0.
    m->SetFloat(kPropertyA, c > 0.0f ? 1.0f - c : 1.0f);
    m->SetFloat(kPropertyB, c < 0.0f ? -c : 0.0f);
}

// ---- WaveSpeedMorpher ----

void WaveSpeedMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Curve", Curve);
    r.Field("Value", Value);
}

void WaveSpeedMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

void WaveSpeedMorpher::Start() {
    Water = GetComponent<VariableSpeedReflectiveWater>();
    if (!Water) SetupFault::Report(*this, "WaveSpeedMorpher: no water surface");
}

void WaveSpeedMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    // The NaN in LastApplied compares equal to nothing, which lets the first write through.
    // Editing the curve while Value stands still writes nothing. LastApplied is set only after a
    // write, so a value skipped for lack of a curve is still applied once there is one.
    if (!Water || Mathf::Approximately(Value, LastApplied) || !morph::HasCurve(Curve)) return;
    Water->SetWaveSpeedFactor(Curve.Evaluate(Value));
    LastApplied = Value;
}

}  // namespace game
