#pragma once
// Small components that level designers place on objects: a spawner that lays legacy particles
// out in spiral arms, a swing of two material settings over the children, a particle tint by the
// zone colour, a switch for the renderers and editor visibility of a hierarchy, and three
// debugging aids (an application-state logger, a sinking mover and an empty behaviour).
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// The layout of one spiral; the defaults are the spawner's.
struct SpiralSettings {
    int Arms = 1;
    int PerArm = 200;
    float AngleStep = 0.05f;    // radians per particle along an arm
    float RadiusGrowth = 0.5f;  // radius per radian
    float HeightStep = 0.0f;
    float Radius = 0.0f;        // of the first particle
    float Spin = 0.0f;          // degrees per second
    float EnergyStep = 0.0f;    // lifetime removed per particle index
    float SizeStep = 0.0f;      // size removed per particle index
    void Reflect(Reflector& r);
    bool operator==(const SpiralSettings&) const = default;
};

class ParticlePrefabSpawner : public MonoBehaviour {
    ENGINE_COMPONENT(ParticlePrefabSpawner, MonoBehaviour)
public:
    static constexpr const char* kClearLogText = "Clearing spiral ";

    ParticlePrefabSpawner() = default;
    void Reflect(Reflector& r) override;

    SpiralSettings GetSettings() const { return Settings; }
    SpiralSettings ApplySettings(bool clearFirst, const SpiralSettings& settings);
    SpiralSettings RestoreSettings(bool clearFirst) { return ApplySettings(clearFirst, SavedSettings); }
    SpiralSettings Randomise(bool clearFirst);
    // Lets every spiral spawned so far die out.
    void ClearSpirals();

    Ref<Transform> Prefab;
    SpiralSettings Settings;
    int MaxSpawns = 9999999;
    float Interval = 5.0f;
    float LastSpawn = -1000.0f;
    int SpawnCount = 0;
    SpiralSettings SavedSettings;

protected:
    void Start() override;
    void Update() override;

private:
    void SpawnSpiral();
    void Spawned();
};

// Swings two float properties of every direct child's material back and forth over `Duration`.
class ChildMaterialPingPong : public MonoBehaviour {
    ENGINE_COMPONENT(ChildMaterialPingPong, MonoBehaviour)
public:
    static constexpr const char* kPropertyA = "_SwingA";
    static constexpr const char* kPropertyB = "_SwingB";

    ChildMaterialPingPong() = default;
    void Reflect(Reflector& r) override;

    float FromB = 2.0f;
    float ToB = 7.0f;
    float FromA = 3.0f;
    float ToA = 12.0f;
    float Duration = 1.0f;
    GameTimer Timer;
    bool Forward = true;

protected:
    void Start() override;
    void Update() override;
};

// Tints its particle system's start colour by the current zone's colour, once.
class ZoneTintedParticles : public MonoBehaviour {
    ENGINE_COMPONENT(ZoneTintedParticles, MonoBehaviour)
public:
    ZoneTintedParticles() = default;
    void Reflect(Reflector& r) override;
    bool Tinted = false;

protected:
    void Update() override;
};

// Renderers of the active hierarchy on or off, children hidden in the editor's hierarchy or
// not: applied only when a flag changes, so hand-made changes to single renderers stay.
class ChildRendererVisibility : public MonoBehaviour {
    ENGINE_COMPONENT(ChildRendererVisibility, MonoBehaviour)
public:
    ChildRendererVisibility() = default;
    void Reflect(Reflector& r) override;

    bool RenderersEnabled = true;
    bool AppliedRenderersEnabled = true;
    bool HideInHierarchy = false;
    bool AppliedHideInHierarchy = false;

protected:
    void Update() override;
};

// Writes the application's pause and focus notifications to the engine's log.
class ApplicationStateLogger : public MonoBehaviour {
    ENGINE_COMPONENT(ApplicationStateLogger, MonoBehaviour)
public:
    ApplicationStateLogger() = default;

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void Write(const char* notification, bool flag);
};

// Sinks one world unit a second of game time.
class SinkingMover : public MonoBehaviour {
    ENGINE_COMPONENT(SinkingMover, MonoBehaviour)
public:
    SinkingMover() = default;

protected:
    void Update() override;
};

class EmptyBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(EmptyBehaviour, MonoBehaviour)
public:
    EmptyBehaviour() = default;
};

}  // namespace game
