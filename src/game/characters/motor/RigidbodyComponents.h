#pragma once
// Small components that level designers put on physics props and markers:
// - RigidbodySettingsRestorer: a hard impact takes the rigidbody away for 0.01 s (the prop
//   stops dead) and gives it back with its settings; a prop that fell through the level
//   jumps back onto the ground below height 100.
// - HeightDragBody: drag that grows with the square of the depth below a height line while
//   the body sinks; settled (in the water) it keeps one drag.
// - FloatingBody: a simple buoyancy push at a float point below a surface height.
// - FallHeightGuard: tells the game manager when one of its object's slot transforms falls
//   below the ground measured around it at start.
// - CharacterAttractorPoint: a target point that pulls swimming characters toward itself,
//   found through CharacterAttractorRegistry (the game root's plain component registry).
// - CallForwarder: passes two calls on to a target.
#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ComponentRegistry.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/level/paths/TargetPoint.h"

namespace game {

class AttachmentSlots;

class RigidbodySettingsRestorer : public MonoBehaviour {
    ENGINE_COMPONENT(RigidbodySettingsRestorer, MonoBehaviour)
public:
    // Impacts faster than this (relative speed) take the rigidbody away.
    static constexpr float kImpactSpeed = 2.0f;
    static constexpr float kRestoreDelay = 0.01f;

    RigidbodySettingsRestorer() = default;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    bool IsRestoring() const { return timer_.IsRunning(); }

private:
    void RescueIfUnderLevel();

    GameTimer timer_;
    int constraints_ = 0;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
};

class HeightDragBody : public MonoBehaviour {
    ENGINE_COMPONENT(HeightDragBody, MonoBehaviour)
public:
    HeightDragBody() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    // The drag update, every physics step.
    void FixedUpdate() override;

    bool IsBelowHeight() const;
    float get_ThresholdHeight() const { return ThresholdHeight; }
    void set_ThresholdHeight(float height) { ThresholdHeight = height; }
    // Below the height: settled, with SettledDrag from now on.
    void Settle();
    // The names other callers use for the height line and the settle.
    float get_Height() const { return ThresholdHeight; }
    void set_Height(float height) { ThresholdHeight = height; }
    void set_ReferenceHeight(float height) { ThresholdHeight = height; }
    void EnterWater() { Settle(); }
    float get_CurrentDrag() const { return CurrentDrag; }
    bool get_Settled() const { return Settled; }

    float BaseDrag = 1.0f;
    float DepthDragFactor = 0.07f;
    // Deeper than this the drag stops changing.
    float DepthRange = 6.0f;
    float SettledDrag = 0.5f;
    float ThresholdHeight = 0.0f;

protected:
    Ref<Rigidbody> body;
    float CurrentDrag = 0.0f;
    bool Settled = false;
};

// The falling-body drag of the water entry volumes is the same component.
using FallDragBody = HeightDragBody;

class FloatingBody : public MonoBehaviour {
    ENGINE_COMPONENT(FloatingBody, MonoBehaviour)
public:
    FloatingBody() = default;
    void Reflect(Reflector& r) override;

    void FixedUpdate() override;
    // Where the push acts, in world space.
    Vector3 GetFloatPoint() const;

    float SurfaceHeight = 0.0f;
    // The float point is fully pushed at this depth below the surface.
    float FloatDepth = 0.0f;
    // In the object's own axes.
    Vector3 FloatPointOffset;
    float FloatDamping = 0.0f;

private:
    // The surface of the last push: a body asleep under the same surface floats where it is.
    float pushedSurface_ = 0.0f;
};

class FallHeightGuard : public MonoBehaviour {
    ENGINE_COMPONENT(FallHeightGuard, MonoBehaviour)
public:
    FallHeightGuard() = default;
    void Reflect(Reflector& r) override;

    void Start() override;
    void Update() override;
    float get_KillHeight() const { return KillHeight; }

    float ProbeDistance = 10.0f;
    float ProbeSpacing = 2.0f;
    float KillHeightMargin = 0.1f;
    // The lowest ground found at start, less the margin; 0 when no probe hit.
    float KillHeight = 0.0f;

private:
    Ref<AttachmentSlots> slots_;
};

class CharacterAttractorPoint : public TargetPoint {
    ENGINE_COMPONENT(CharacterAttractorPoint, TargetPoint)
public:
    CharacterAttractorPoint() = default;
    void Reflect(Reflector& r) override;

    void OnDrawGizmos() override;
    Ref<GameObject> get_CapturedCharacter() const { return CapturedCharacter; }
    void set_CapturedCharacter(const Ref<GameObject>& character) { CapturedCharacter = character; }

    // How fast a captured character is pulled (times the frame time).
    float SpeedFactor = 1.0f;
    bool AttractX = true;
    bool AttractY = true;
    Ref<GameObject> CapturedCharacter;

protected:
    // The registry holds exactly the enabled points.
    void OnEnable() override;
    void OnDisable() override;
};

// The game root's plain component registry holds the attractor points.
using CharacterAttractorRegistry = PlainComponentRegistry;

// What a CallForwarder's target offers: two calls of one argument each.
class IForwardedCalls {
public:
    virtual ~IForwardedCalls() = default;
    virtual void OnFirstCall(const std::string& argument) = 0;
    virtual void OnSecondCall(const std::string& argument) = 0;
};

class CallForwarder : public MonoBehaviour {
    ENGINE_COMPONENT(CallForwarder, MonoBehaviour)
public:
    CallForwarder() = default;
    void Reflect(Reflector& r) override;

    // Nothing when the target is gone or offers no forwarded calls.
    void ForwardFirst(std::string argument);
    void ForwardSecond(std::string argument);

    // A component of the target object that implements IForwardedCalls.
    Ref<GameObject> target;

private:
    IForwardedCalls* Target() const;
};

}  // namespace game
