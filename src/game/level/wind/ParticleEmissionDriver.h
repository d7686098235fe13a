#pragma once
// A particle emitter that answers the zone: its emission rate follows a curve of the zone
// clock's hour, of its object's wind weight or of the wind itself, and it registers with the
// wind managers so that the wind tilts its particles and pushes its cloth. Its flow factor is
// what the flow volumes read of the system.
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/physics/Cloth.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Prelude.h"

namespace game {

class ParticleEmissionDriver : public MonoBehaviour {
    ENGINE_COMPONENT(ParticleEmissionDriver, MonoBehaviour)
public:
    // Who registers the driver with a wind manager.
    static constexpr int kRegisteredByParent = 1;
    static constexpr int kRegisterWithZone = 2;
    static constexpr int kRegisterWithEveryManager = 3;
    // What the emission curve is evaluated at.
    static constexpr int kSourceHour = 0;
    static constexpr int kSourceNone = 1;
    static constexpr int kSourceWindWeight = 2;
    static constexpr int kSourceWind = 3;

    ParticleEmissionDriver() = default;
    void Reflect(Reflector& r) override;

    Ref<ParticleSystem> get_ParticleSystem() const { return particleSystem; }
    void set_ParticleSystem(const Ref<ParticleSystem>& p) { particleSystem = p; }
    Ref<InteractiveCloth> get_Cloth() const { return cloth; }
    void set_Cloth(const Ref<InteractiveCloth>& c) { cloth = c; }
    bool get_Initialised() const { return initialised; }

    float windForceMultiplier = 1.0f;
    int registrationMode = kRegisterWithZone;
    AnimationCurve emissionCurve;
    int source = kSourceHour;
    bool scaleWithSize = false;
    float sizeMultiplier = 1.0f;
    Ref<Transform> sizeSource;
    bool initialised = false;
    float baseEmissionRate = 0.0f;
    Vector3 referenceScale = Vector3::one;
    Ref<ParticleSystem> particleSystem;
    Ref<InteractiveCloth> cloth;
    // The system's flow factor (read by the flow volumes).
    float flowFactor = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    // Registers and reads the base rate once the current zone has a wind manager.
    bool TryInitialise();
};

}  // namespace game
