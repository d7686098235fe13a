/*
 * Sets a particle system's emission rate each frame from a curve, an optional size factor and the
 * rate the system had at first. Setup is tried again on each update until the current zone has a
 * wind manager, and no rate is written before that. The zone is then looked up each frame for the
 * curve's input, and a frame that lacks what its source needs leaves the last rate standing.
 */
#include "game/level/wind/ParticleEmissionDriver.h"

#include <cmath>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void ParticleEmissionDriver::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("windForceMultiplier", windForceMultiplier);
    r.Field("registrationMode", registrationMode);
    r.Field("emissionCurve", emissionCurve);
    r.Field("source", source);
    r.Field("scaleWithSize", scaleWithSize);
    r.Field("sizeMultiplier", sizeMultiplier);
    r.Field("sizeSource", sizeSource);
    r.Field("referenceScale", referenceScale);
    r.Field("flowFactor", flowFactor);
}

void ParticleEmissionDriver::Awake() {
    // Only references still empty are filled in, so ones assigned beforehand stay.
    if (!sizeSource) sizeSource = transform();
    if (!particleSystem) particleSystem = GetComponent<ParticleSystem>();
    if (!cloth) cloth = GetComponent<InteractiveCloth>();
    if (cloth)
        Debug::LogError("[frame " + std::to_string(Time::frameCount()) + "] ParticleEmissionDriver " +
                        gameObject()->name() + ": drives a cloth");
}

bool ParticleEmissionDriver::TryInitialise() {
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    // Holds for every registration mode, including the one where the parent registers the driver.
    if (!zone || !zone->get_Wind()) return false;
    if (registrationMode == kRegisterWithZone) {
        zone->get_Wind()->AddParticleEntry(Ref<ParticleEmissionDriver>(this));
    } else if (registrationMode == kRegisterWithEveryManager) {
        for (const Ref<WindManager>& wind : Object::FindObjectsOfType<WindManager>())
            if (wind) wind->AddParticleEntry(Ref<ParticleEmissionDriver>(this));
    }
    // Read before Update writes its first rate; read later, it would already contain the curve and
    // size factors.
    if (particleSystem) baseEmissionRate = particleSystem->emissionRate();
    initialised = true;
    return true;
}

void ParticleEmissionDriver::Update() {
    if (!initialised && !TryInitialise()) return;
    // Without a curve the system keeps its own rate, though the registration above has been done.
    if (emissionCurve.length() == 0) return;
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (!zone) return;
    float x = 0.0f;
    switch (source) {
        case kSourceHour: {
            const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
            if (!clock) return;
            x = clock->GetHour();
            break;
        }
        case kSourceWindWeight: {
            const Ref<WindManager> wind = zone->get_Wind();
            if (!wind) return;
            x = wind->GetWeightFor(gameObject());
            break;
        }
        case kSourceWind:
            // The sign is dropped, so winds of -3 and 3 read the curve at the same place.
            x = std::fabs(WindManager::get_GlobalWindScalar());
            break;
        default:
            break;  // any other source reads as none
    }
    const float m = emissionCurve.Evaluate(x);
    float c = 1.0f;
    if (scaleWithSize) {
        const Vector3 size = sizeSource ? sizeSource->localScale() : Vector3::one;
        const float reference = referenceScale.magnitude();
        // A scale of (2, 2, 2) against a reference of (1, 1, 1) doubles the rate at multiplier 1.
        // A zero reference leaves just the multiplier, which avoids dividing by 0.
        c = reference > 0.0f ? size.magnitude() / reference * sizeMultiplier : sizeMultiplier;
    }
    // Always starts from the base rate, so factors do not pile up: 0.5 from the curve, size factor
    // 2 and base 10 give 10.
    if (particleSystem) particleSystem->set_emissionRate(m * c * baseEmissionRate);
}

}  // namespace game
