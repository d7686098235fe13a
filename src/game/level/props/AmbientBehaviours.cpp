/*
 * Gives decoration objects small independent effects. Where a component works per frame, its
 * Update forwards to Tick, which reads time, input or another object and writes the result to a
 * transform, light, animation, material or the active terrain. Start, where present, prepares what
 * Tick relies on, such as a sampled position, a looked-up target or a density. The components do
 * not call each other; their state lives in their own fields, and the reflected ones are settings
 * that scenes can supply.
 */
#include "game/level/props/AmbientBehaviours.h"

#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

// ---- LightFlicker ----

void LightFlicker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("interval", interval);
    r.Field("minimumIntensity", minimumIntensity);
    r.Field("maximumIntensity", maximumIntensity);
    r.Field("smooth", smooth);
    r.Field("smoothingRate", smoothingRate);
    // Registered under the same constant that Start hands to InvokeRepeating, which finds the
    // method by name.
    r.Method(kFlickerMethod, &LightFlicker::Flicker);
}

void LightFlicker::Start() {
    // The mode is read once, here. The light is checked here too, because Flicker uses it without
    // a test of its own.
    if (!smooth && GetComponent<Light>()) InvokeRepeating(kFlickerMethod, interval, interval);
}

void LightFlicker::Flicker() {
    const Ref<Light> light = GetComponent<Light>();
    light->set_intensity(Random::Range(minimumIntensity, maximumIntensity));
}

void LightFlicker::Tick() {
    if (!smooth) return;
    const Ref<Light> light = GetComponent<Light>();
    if (!light) return;
    // A new target is drawn each frame and only partly approached: with a rate of 10 and a frame
    // of 0.02 s the step is 0.2 of the way, so from 1 toward 3 the light goes to 1.4.
    const float target = Random::Range(minimumIntensity, maximumIntensity);
    light->set_intensity(Mathf::Lerp(light->intensity(), target, Time::deltaTime() * smoothingRate));
}

// ---- WaypointPatrol ----

void WaypointPatrol::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypoints", waypoints);
    r.Field("speed", speed);
    r.Field("turnRate", turnRate);
}

// Turns toward the current waypoint, fixes pitch and roll, moves, and only then tests for arrival,
// so the next waypoint takes effect in the following frame.
void WaypointPatrol::Tick() {
    // An empty list throws as well, since index 0 is already past its end.
    if (currentIndex < 0 || currentIndex >= int(waypoints.size()))
        throw IndexOutOfRangeException("WaypointPatrol: waypoint " + std::to_string(currentIndex) + " of " +
                                       std::to_string(waypoints.size()));
    const Ref<Transform> own = transform();
    const Ref<Transform> waypoint = waypoints[std::size_t(currentIndex)];
    const Vector3 d = waypoint->position() - own->position();
    // The factor grows with the game time: a full snap after 1000 / turn rate seconds.
    const Vector3 heading = d.normalized();
    // On top of the waypoint there is no direction to look along, so the rotation is kept. With a
    // turn rate of 100 the factor is 0.5 at 5 s of game time and 1 at 10 s.
    if (heading != Vector3::zero)
        own->set_rotation(Quaternion::Slerp(own->rotation(), Quaternion::LookRotation(heading), Time::time() * turnRate / 1000.0f));
    Vector3 e = own->localEulerAngles();
    e.x = 270.0f;
    own->set_localEulerAngles(e);
    // Read back after the pitch was written, so that the roll is cleared on the angles the engine
    // reports for the new rotation.
    e = own->localEulerAngles();
    e.z = 0.0f;
    own->set_localEulerAngles(e);
    // At a pitch of 270 without roll, the local down axis lies level and points where the yaw
    // faces, so this moves the object forward. Changing the pinned angles changes the direction of
    // travel.
    own->Translate(Vector3(0.0f, -1.0f, 0.0f) * Time::deltaTime() * speed, Space::Self);
    if (Vector3::Distance(waypoint->position(), own->position()) < kArrivalDistance)
        currentIndex = currentIndex + 1 >= int(waypoints.size()) ? 0 : currentIndex + 1;
}

// ---- MotionFacing ----

void MotionFacing::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sampleInterval", sampleInterval);
}

void MotionFacing::Start() {
    lastSampledPosition = transform()->position();
    // Due at once, so the first Tick at a later time takes a sample.
    nextSampleTime = Time::time();
}

void MotionFacing::Tick() {
    const Ref<Transform> own = transform();
    const Vector3 position = own->position();
    // Between samples the last displacement stays in use, which keeps the facing from following
    // single-frame jitter.
    if (Time::time() > nextSampleTime) {
        nextSampleTime = Time::time() + sampleInterval;
        displacement = position - lastSampledPosition;
        lastSampledPosition = position;
    }
    Debug::DrawRay(position, displacement * 10.0f, Color::green);
    // Aims ten displacements ahead: 0.2 units moved in a sample puts the goal 2 units in front.
    // The look point itself only eases toward that goal, which smooths the turn.
    lookPoint = Vector3::Lerp(lookPoint, position + displacement * 10.0f, Time::deltaTime() * 5.0f);
    own->LookAt(lookPoint, Vector3::up);
}

// ---- WalkIdleAnimationSwitch ----

void WalkIdleAnimationSwitch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("controller", controller);
    r.Field("rotationSource", rotationSource);
}

void WalkIdleAnimationSwitch::Tick() {
    const Ref<Transform> own = transform();
    own->set_rotation(Quaternion::Slerp(own->rotation(), rotationSource->rotation(), Time::deltaTime() * 10.0f));
    const Ref<Animation> animation = GetComponent<Animation>();
    // The whole velocity counts, vertical part included, and exactly 0.2 is still idle.
    const bool walking = controller->get_Velocity().magnitude() > kWalkSpeed;
    animation->CrossFade(walking ? kWalkClip : kIdleClip, kFade);
}

// ---- ChildrenLookAtTarget ----

void ChildrenLookAtTarget::Start() { target = GameObject::Find(kTargetName)->transform(); }

void ChildrenLookAtTarget::Tick() {
    // Ends the work for the frame if the target found by Start is no longer there.
    if (!target) return;
    const Ref<Transform> own = transform();
    // Direct children only; deeper ones move with their parents.
    for (int i = 0; i < own->childCount(); ++i) own->GetChild(i)->LookAt(target, Vector3::up);
}

// ---- TerrainDetailToggle ----

void TerrainDetailToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("detailObject", detailObject);
    r.Field("detailDensity", detailDensity);
}

// Level 2 gives 0.4, levels 4 and 5 both give 1, and a level such as 6 returns the setting
// unchanged.
float TerrainDetailToggle::DensityFor(int qualityLevel, float setting) {
    switch (qualityLevel) {
        case 0: return 0.0f;
        case 1: return 0.2f;
        case 2: return 0.4f;
        case 3: return 0.6f;
        case 4:
        case 5: return 1.0f;
        default: return setting;
    }
}

void TerrainDetailToggle::Start() {
    detailsShown = false;
    // Overwrites the field with the level's density, which Show later applies. Details themselves
    // start hidden.
    detailDensity = DensityFor(QualitySettings::GetQualityLevel(), detailDensity);
    Terrain::activeTerrain()->set_detailObjectDensity(0.0f);
    detailObject->SetActive(false);
}

// Density, object and flag change together, so the flag that Tick inverts matches what is on
// screen. At quality level 0 the object still appears, but the density stays 0.
void TerrainDetailToggle::Show(bool shown) {
    Terrain::activeTerrain()->set_detailObjectDensity(shown ? detailDensity : 0.0f);
    detailObject->SetActive(shown);
    detailsShown = shown;
}

void TerrainDetailToggle::Tick() {
    // True only in the frame the key goes down, so holding it toggles once.
    if (Input::GetKeyDown(kToggleKey)) Show(!detailsShown);
}

// ---- RandomAnimationStart ----

void RandomAnimationStart::Start() {
    // Needs an Animation with a default clip. The random phase keeps objects that share a clip
    // from moving in step.
    const Ref<Animation> animation = GetComponent<Animation>();
    const Ref<AnimationClip> clip = animation->clip();
    (*animation)[clip->name()]->set_normalizedTime(Random::value());
}

// ---- AxisRotation ----

void AxisRotation::Tick() {
    // The angles add up in the fields, not in the transform, so the first Tick replaces the
    // object's own x and y angles. An axis value of 2 adds 3 degrees.
    pitch += Input::GetAxis(kPitchAxis) * kRate;
    yaw += Input::GetAxis(kYawAxis) * kRate;
    const Ref<Transform> own = transform();
    Vector3 e = own->localEulerAngles();
    e.x = pitch;
    own->set_localEulerAngles(e);
    e = own->localEulerAngles();
    e.y = yaw;
    own->set_localEulerAngles(e);
}

// ---- SteppedTextureScroller ----

const char* SteppedTextureScroller::SlotProperty(TextureSlot slot) {
    switch (slot) {
        case TextureSlot::MainTex: return "_MainTex";
        case TextureSlot::BumpMap: return "_BumpMap";
        case TextureSlot::DetailTex: return "_DetailTex";
        case TextureSlot::Illum: return "_Illum";
    }
    // Reached only by a number outside the enum, which is then treated as the main texture.
    return "_MainTex";
}

void SteppedTextureScroller::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("scrollSpeedU", scrollSpeedU);
    r.Field("scrollSpeedV", scrollSpeedV);
    r.Field("materialIndex", materialIndex);
    r.Field("updateInterval", updateInterval);
    r.Field("textureSlot", textureSlot);
    r.Method("Suspend", &SteppedTextureScroller::Suspend);
    r.Method("Deactivate", &SteppedTextureScroller::Deactivate);
    r.Method("Activate", &SteppedTextureScroller::Activate);
}

void SteppedTextureScroller::Tick() {
    const float now = Time::time();
    if (now <= nextUpdateTime) return;
    // Counted from now and not from the missed deadline, so a slow frame is not followed by a
    // burst of updates. It is set before the index check, so a bad index throws once per interval
    // instead of every frame.
    nextUpdateTime = now + updateInterval;
    lastUpdateTime = now;
    const auto wrap = [](float x) { return x - std::floor(x); };
    // Taken from the game time, not accumulated, so after a suspension the texture resumes where
    // the clock puts it. The floor keeps both parts in 0 to 1: at 3.5 s a speed of 0.5 gives 0.75,
    // and -0.5 gives 0.25.
    offset = Vector2(wrap(now * scrollSpeedU), wrap(now * scrollSpeedV));
    const std::vector<Ref<Material>> materials = GetComponent<Renderer>()->materials();
    if (materialIndex < 0 || materialIndex >= int(materials.size()))
        throw IndexOutOfRangeException("SteppedTextureScroller: material " + std::to_string(materialIndex));
    materials[std::size_t(materialIndex)]->SetTextureOffset(SlotProperty(textureSlot), offset);
    ++updateCount_;
}

// ---- the empty components ----

void EmptyScriptComponentA::Reflect(Reflector& r) {
    Super::Reflect(r);
    // Lets a call by this name find a receiver, though it has no effect.
    r.Method("Nothing", &EmptyScriptComponentA::Nothing);
}

void EmptyScriptComponentB::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Nothing", &EmptyScriptComponentB::Nothing);
}

}  // namespace game
