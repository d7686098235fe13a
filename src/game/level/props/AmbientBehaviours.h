#pragma once
// Small behaviours that scenes attach to decoration, each working on its own object and its
// children only: a flickering light, a waypoint patrol, an object that faces where it moves, a
// walk or idle switch, children looking at a named object, terrain detail by quality level with
// a key to show it, a random start point of an animation, rotation from two input axes, a
// stepped texture scroll, and three empty components.
#include <array>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterMotor;

class LightFlicker : public MonoBehaviour {
    ENGINE_COMPONENT(LightFlicker, MonoBehaviour)
public:
    static constexpr const char* kFlickerMethod = "Flicker";

    LightFlicker() = default;
    void Reflect(Reflector& r) override;

    // A random intensity in [minimum, maximum]; from the repeating call while not smoothed.
    void Flicker();
    void Tick();

    float interval = 0.2f;
    float minimumIntensity = 0.5f;
    float maximumIntensity = 5.0f;
    bool smooth = false;
    float smoothingRate = 10.0f;

protected:
    void Start() override;
    void Update() override { Tick(); }
};

class WaypointPatrol : public MonoBehaviour {
    ENGINE_COMPONENT(WaypointPatrol, MonoBehaviour)
public:
    static constexpr float kArrivalDistance = 5.0f;

    WaypointPatrol() = default;
    void Reflect(Reflector& r) override;
    void Tick();

    std::vector<Ref<Transform>> waypoints;
    float speed = 0.0f;
    float turnRate = 0.0f;
    int currentIndex = 0;

protected:
    void Start() override { currentIndex = 0; }
    void Update() override { Tick(); }
};

class MotionFacing : public MonoBehaviour {
    ENGINE_COMPONENT(MotionFacing, MonoBehaviour)
public:
    MotionFacing() = default;
    void Reflect(Reflector& r) override;
    void Tick();

    float sampleInterval = 0.35f;
    Vector3 lastSampledPosition;
    float nextSampleTime = 0.0f;
    Vector3 displacement;
    Vector3 lookPoint;

protected:
    void Start() override;
    void Update() override { Tick(); }
};

class WalkIdleAnimationSwitch : public MonoBehaviour {
    ENGINE_COMPONENT(WalkIdleAnimationSwitch, MonoBehaviour)
public:
    static constexpr const char* kWalkClip = "walk";
    static constexpr const char* kIdleClip = "idle";
    static constexpr float kWalkSpeed = 0.2f;
    static constexpr float kFade = 0.2f;

    WalkIdleAnimationSwitch() = default;
    void Reflect(Reflector& r) override;
    void Tick();

    Ref<CharacterMotor> controller;
    Ref<Transform> rotationSource;

protected:
    void Update() override { Tick(); }
};

class ChildrenLookAtTarget : public MonoBehaviour {
    ENGINE_COMPONENT(ChildrenLookAtTarget, MonoBehaviour)
public:
    static constexpr const char* kTargetName = "Look Target";

    ChildrenLookAtTarget() = default;
    void Tick();
    Ref<Transform> target;

protected:
    void Start() override;
    void Update() override { Tick(); }
};

class TerrainDetailToggle : public MonoBehaviour {
    ENGINE_COMPONENT(TerrainDetailToggle, MonoBehaviour)
public:
    static constexpr KeyCode kToggleKey = KeyCode::F8;  // F9 takes screenshots

    TerrainDetailToggle() = default;
    void Reflect(Reflector& r) override;
    void Tick();
    // The density of a quality level (a level without an entry keeps the setting).
    static float DensityFor(int qualityLevel, float setting);

    Ref<GameObject> detailObject;
    float detailDensity = 1.0f;
    bool detailsShown = false;

protected:
    void Start() override;
    void Update() override { Tick(); }

private:
    void Show(bool shown);
};

class RandomAnimationStart : public MonoBehaviour {
    ENGINE_COMPONENT(RandomAnimationStart, MonoBehaviour)
public:
    RandomAnimationStart() = default;

protected:
    void Start() override;
};

class AxisRotation : public MonoBehaviour {
    ENGINE_COMPONENT(AxisRotation, MonoBehaviour)
public:
    static constexpr const char* kPitchAxis = "Mouse Y";
    static constexpr const char* kYawAxis = "Mouse X";
    static constexpr float kRate = 1.5f;

    AxisRotation() = default;
    void Tick();
    float pitch = 0.0f;
    float yaw = 0.0f;

protected:
    void Update() override { Tick(); }
};

// The texture properties a stepped scroller may move.
enum class TextureSlot : int { MainTex = 0, BumpMap = 1, DetailTex = 2, Illum = 3 };

// Scrolls one texture of one of its renderer's own materials, every `updateInterval` seconds, to
// the fractional part of the game time times its speeds. (The name is taken by the vitals'
// constant-speed scroller.)
class SteppedTextureScroller : public MonoBehaviour {
    ENGINE_COMPONENT(SteppedTextureScroller, MonoBehaviour)
public:
    static const char* SlotProperty(TextureSlot slot);

    SteppedTextureScroller() = default;
    void Reflect(Reflector& r) override;
    void Tick();
    void Suspend() { set_enabled(false); }
    void Deactivate() { set_enabled(false); }
    void Activate() { set_enabled(true); }
    int get_UpdateCount() const { return updateCount_; }

    float scrollSpeedU = 0.5f;
    float scrollSpeedV = 0.5f;
    int materialIndex = 0;
    float updateInterval = 0.05f;
    TextureSlot textureSlot = TextureSlot::MainTex;
    Vector2 offset;
    float nextUpdateTime = 0.0f;
    float lastUpdateTime = 0.0f;

protected:
    void Update() override { Tick(); }

private:
    int updateCount_ = 0;
};

class EmptyScriptComponentA : public MonoBehaviour {
    ENGINE_COMPONENT(EmptyScriptComponentA, MonoBehaviour)
public:
    EmptyScriptComponentA() = default;
    void Reflect(Reflector& r) override;
    void Nothing() {}
};

class EmptyScriptComponentB : public MonoBehaviour {
    ENGINE_COMPONENT(EmptyScriptComponentB, MonoBehaviour)
public:
    EmptyScriptComponentB() = default;
    void Reflect(Reflector& r) override;
    void Nothing() {}
};

class EmptyScriptComponentC : public MonoBehaviour {
    ENGINE_COMPONENT(EmptyScriptComponentC, MonoBehaviour)
public:
    EmptyScriptComponentC() = default;
};

}  // namespace game
