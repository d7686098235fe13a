#pragma once
// Volumes that switch level objects and the environment as the characters move through:
//
// ClothActivationTrigger wakes its cloth objects (behaviours, renderers, particles, time-of-day
// switches and the cloth itself) while someone is inside, counting per object over all such
// volumes, so that overlapping volumes share an object: it wakes with the first volume entered
// and sleeps with the last one left. An object no volume has counted yet counts as awake.
// EnvironmentBlendTrigger blends fog, ambient light, a light and the alpha of two object lists
// with the progress, and can hurt by a curve of it. TimedToggleTrigger holds its object off while
// its state is true, the state falling back after a delay; TraversalToggleTrigger's state is a
// segment's load against a threshold. ObjectToggleTrigger switches a list on entry and can revert
// it on exit. OverlapSphereTrigger keeps a character-bound mover on its timed offsets while the
// target is inside its box. SplashSpawnTrigger spawns splashes where something enters, at the
// water surface when it has one. MarkerTrigger only marks (occupants and the event).
//
// OffsetFollower keeps a fixed offset to a transform (the empty marker is the level props' own,
// level/props/SkinnedMeshDeformer.h).
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"
#include "game/triggers/TriggerProgress.h"

namespace game {

class TraversalSegment;

class ClothActivationTrigger : public TriggerBase {
    ENGINE_COMPONENT(ClothActivationTrigger, TriggerBase)
public:
    ClothActivationTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    // No count yet, or a count above 0.
    static bool IsActive(const Ref<GameObject>& object);
    // The number of volumes holding the object awake; -1 without a count.
    static int GetCount(const Ref<GameObject>& object);
    void ActivateAll();

    std::vector<Ref<GameObject>> objects;
    bool deactivateOnExit = true;
    bool deactivateAtStart = true;

private:
    // True when the count became 1 (the first volume).
    static bool Increment(const Ref<GameObject>& object);
    // True when the count fell from 1 (or below) to 0; false without a count.
    static bool Decrement(const Ref<GameObject>& object);
    void Activate(const Ref<GameObject>& object);
    void Deactivate(const Ref<GameObject>& object);
    void LogCloth(const Ref<GameObject>& object, bool on) const;
};

class EnvironmentBlendTrigger : public TriggerProgress {
    ENGINE_COMPONENT(EnvironmentBlendTrigger, TriggerProgress)
public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kTintColor = "_TintColor";
    static constexpr const char* kRecordName = "EnvironmentDamage";
    static constexpr int kDamageType = 6;

    EnvironmentBlendTrigger() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void ApplyProgress(float progress) override;
    // Activates an inactive object for an alpha above 0.01 (it never deactivates one).
    static void SetAlpha(const Ref<GameObject>& object, float alpha);

    std::vector<Ref<GameObject>> fadeOutObjects;
    std::vector<Ref<GameObject>> fadeInObjects;
    Ref<Light> light;
    Ref<Transform> rotationFrom;
    Ref<Transform> rotationTo;
    Color lightColorFrom{1, 1, 1, 1};
    Color lightColorTo{1, 1, 1, 1};
    float intensityFrom = 1.0f;
    float intensityTo = 1.0f;
    Color fogColorFrom;
    float fogDensityFrom = 0.0f;
    Color fogColorTo;
    float fogDensityTo = 0.0f;
    AnimationCurve damageCurve;
    bool applyDamage = false;
    bool blendAmbient = false;
    Color ambientFrom;
    Color ambientTo;
    Quaternion lightRotationFrom = Quaternion::identity;
    Quaternion lightRotationTo = Quaternion::identity;
};

class TimedToggleTrigger : public TriggerBase {
    ENGINE_COMPONENT(TimedToggleTrigger, TriggerBase)
public:
    TimedToggleTrigger() = default;
    void Reflect(Reflector& r) override;

    virtual void UpdateState() = 0;
    bool get_State() const { return state; }

    void Awake() override;
    void Update() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    Color offColor{0.9f, 0.2f, 0.0f, 0.6f};
    Color onColor{0.0f, 0.8f, 0.2f, 0.6f};
    Ref<Transform> toggledObject;
    bool initialState = false;
    float resetDelay = 0.0f;
    GameTimer timer;
    bool state = false;
};

class TraversalToggleTrigger : public TimedToggleTrigger {
    ENGINE_COMPONENT(TraversalToggleTrigger, TimedToggleTrigger)
public:
    static constexpr int kEqual = 0;
    static constexpr int kAtLeast = 1;
    static constexpr int kAtMost = 2;

    TraversalToggleTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    // Without a segment the state stays as it is.
    void UpdateState() override;

    Ref<TraversalSegment> segment;
    float threshold = 0.0f;
    int comparison = kAtLeast;
};

class ObjectToggleTrigger : public TriggerBase {
    ENGINE_COMPONENT(ObjectToggleTrigger, TriggerBase)
public:
    ObjectToggleTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

    std::vector<Ref<GameObject>> toggleObjects;
    bool deactivate = false;
    bool revertOnExit = false;

private:
    void SetAll(bool active);
};

class OverlapSphereTrigger : public TriggerBase {
    ENGINE_COMPONENT(OverlapSphereTrigger, TriggerBase)
public:
    OverlapSphereTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;

    void Update() override;
    // Unfiltered: the target staying starts the move too.
    void OnTriggerStay(Ref<Collider> other) override;
    void OnDrawGizmos() override;

    Ref<Transform> moverObject;
    float forwardOffset = 0.0f;
    float upOffset = 0.0f;
    float moveSpeed = 1.0f;

private:
    // The box's half extents (scaled), its centre and the radius of the sphere searched.
    struct Box {
        Vector3 position, half, centre;
        float radius = 0.0f;
    };
    bool Measure(Box& box) const;
    void StartMove();
};

class SplashSpawnTrigger : public TriggerBase {
    ENGINE_COMPONENT(SplashSpawnTrigger, TriggerBase)
public:
    static constexpr float kSplashLifetime = 5.0f;

    SplashSpawnTrigger() = default;
    void Reflect(Reflector& r) override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    // Where a splash for the collider goes.
    Vector3 SplashPoint(const Ref<Collider>& collider) const;

    // Particle-system prefabs (or game objects; only those get the self-destruct).
    std::vector<Ref<Object>> splashPrefabs;
    bool addDestroyTimer = true;
    bool useClosestPoint = false;
    bool fixedHeight = false;
    float height = 0.0f;
    Ref<Renderer> waterSurface;
    float surfaceOffset = -0.5f;
};

class MarkerTrigger : public TriggerBase {
    ENGINE_COMPONENT(MarkerTrigger, TriggerBase)
public:
    MarkerTrigger() = default;
};

class OffsetFollower : public MonoBehaviour {
    ENGINE_COMPONENT(OffsetFollower, MonoBehaviour)
public:
    OffsetFollower() = default;
    void Reflect(Reflector& r) override;

    Ref<Transform> get_Followed() const { return followed; }
    void set_Followed(const Ref<Transform>& t) { followed = t; }
    void CaptureOffset();

    Ref<Transform> followed;
    Vector3 offset;

protected:
    void Update() override;
};

}  // namespace game
